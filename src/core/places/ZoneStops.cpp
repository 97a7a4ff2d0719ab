/*
 * Answers three questions from one catalog, leaving out held badges: the stops in a zone, the
 * badges whose requirements are split between it and other zones, and the zones ranked by what is
 * left there. ZoneStops and StopsByZone must count by the same rule, one stop per requirement and
 * zone, or the ranking would disagree with the stops listed.
 */
#include "places/ZoneStops.h"

#include "text/BadgeList.h"

#include <algorithm>
#include <map>
#include <set>

namespace hl {

namespace {

// The places of `requirement` in `zone`.
std::vector<const Place*> PlacesIn(const Requirement& requirement, const std::string& zone)
{
    // The pointers lead into the requirement's own list, so they hold only while the catalog stays
    // unchanged.
    std::vector<const Place*> found;
    for (const auto& place : requirement.places)
        if (place.zone == zone)
            found.push_back(&place);
    return found;
}

// The zones where `badge` has a stop, each with the number of its stops there.
std::map<std::string, int> StopsByZone(const PlacedBadge& badge)
{
    std::map<std::string, int> zones;
    for (const auto& requirement : badge.requirements) {
        // Starts afresh for each requirement: places in A, A and B add one stop to A and one to B.
        std::set<std::string> seen;
        for (const auto& place : requirement.places)
            if (!place.zone.empty() && seen.insert(place.zone).second)
                ++zones[place.zone];
    }
    if (badge.type == "Exploration" && !badge.zone.empty() && !zones.count(badge.zone))
        zones[badge.zone] = 1;   // the badge itself, with no requirement placed there
    return zones;
}

} // namespace

std::vector<Stop> ZoneStops(const PlaceCatalog& catalog, const BadgeList& held, const std::string& zone)
{
    std::vector<Stop> stops;
    for (const auto& badge : catalog.Badges()) {
        if (held.Contains(badge.displayName))
            continue;
        const bool exploration = badge.type == "Exploration";
        bool placed = false;
        for (const auto& requirement : badge.requirements) {
            const auto places = PlacesIn(requirement, zone);
            if (places.empty())
                continue;
            placed = true;
            // The first place stands in for the case that none has coordinates; otherwise the
            // first one with coordinates replaces it below.
            Stop stop{badge.displayName, badge.type, *places.front(), {}};
            for (const Place* place : places)
                if (place->at)
                    stop.alternatives.push_back(*place);
            if (!stop.alternatives.empty())
                stop.place = stop.alternatives.front();
            stops.push_back(std::move(stop));
        }
        // This stop has no coordinates, so RouteThrough puts it among the unplaced.
        if (!placed && exploration && badge.zone == zone)
            stops.push_back({badge.displayName, badge.type, Place{zone, std::nullopt, "badge", {}, {}}, {}});
    }
    return stops;
}

std::vector<Elsewhere> RequirementsElsewhere(const PlaceCatalog& catalog, const BadgeList& held,
                                             const std::string& zone)
{
    std::vector<Elsewhere> found;
    for (const auto& badge : catalog.Badges()) {
        Elsewhere elsewhere{badge.displayName, 0, 0, {}};
        std::vector<std::string> zones;
        for (const auto& requirement : badge.requirements) {
            // A requirement without places counts on neither side: of four requirements, one
            // without places, two here and one elsewhere give 2 of 3.
            if (requirement.places.empty())
                continue;
            ++elsewhere.total;
            // One that can be met here counts as here even if it also has places in other zones,
            // and those zones are not listed for it.
            if (!PlacesIn(requirement, zone).empty()) {
                ++elsewhere.here;
                continue;
            }
            for (const auto& place : requirement.places)
                if (!place.zone.empty()
                    && std::find(elsewhere.zones.begin(), elsewhere.zones.end(), place.zone) == elsewhere.zones.end())
                    elsewhere.zones.push_back(place.zone);
        }
        // Both sides must have something: a badge wholly here or wholly elsewhere is left out.
        if (elsewhere.here > 0 && elsewhere.here < elsewhere.total && !held.Contains(badge.displayName))
            found.push_back(std::move(elsewhere));
    }
    return found;
}

std::vector<TripZone> ZonesWorthATrip(const PlaceCatalog& catalog, const BadgeList& held)
{
    std::map<std::string, TripZone> byZone;
    for (const auto& badge : catalog.Badges()) {
        const auto zones = StopsByZone(badge);
        if (zones.empty() || held.Contains(badge.displayName))
            continue;
        for (const auto& [zone, stops] : zones) {
            // The first badge with a stop in the zone creates the entry. Stops add up per
            // requirement but `badges` rises once per badge: three plaques of one badge give
            // plaques 3, badges 1.
            TripZone& trip = byZone[zone];
            trip.zone = zone;
            (badge.type == "Exploration" ? trip.exploration : trip.plaques) += stops;
            ++trip.badges;
        }
    }
    std::vector<std::pair<std::string, TripZone>> keyed;
    // The compare key is made once per zone here, rather than at each comparison of the sort.
    for (auto& [zone, trip] : byZone)
        keyed.emplace_back(BadgeCompareKey(zone), std::move(trip));
    // The largest total comes first, ties go by compare key, and zones with equal keys keep the
    // map's order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second.Total() != b.second.Total())
            return a.second.Total() > b.second.Total();
        return a.first < b.first;
    });
    std::vector<TripZone> zones;
    for (auto& [key, trip] : keyed)
        zones.push_back(std::move(trip));
    return zones;
}

} // namespace hl
