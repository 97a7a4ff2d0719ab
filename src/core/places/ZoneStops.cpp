#include "places/ZoneStops.h"

#include "text/BadgeList.h"

#include <algorithm>
#include <map>

namespace hl {

std::vector<Stop> ZoneStops(const PlaceCatalog& catalog, const BadgeList& held, const std::string& zone)
{
    std::vector<Stop> stops;
    for (const auto& badge : catalog.Badges()) {
        const bool exploration = badge.type == "Exploration";
        if (exploration && badge.zone != zone)
            continue;
        if (!exploration && std::none_of(badge.places.begin(), badge.places.end(),
                                         [&](const Place& p) { return p.zone == zone; }))
            continue;
        if (held.Contains(badge.displayName))
            continue;
        bool placed = false;
        for (const auto& place : badge.places)
            if (place.zone == zone && (place.at || !exploration)) {
                stops.push_back({badge.displayName, badge.type, place});
                placed = true;
            }
        if (!placed)
            stops.push_back({badge.displayName, badge.type, Place{zone, std::nullopt, "badge", {}}});
    }
    return stops;
}

std::vector<TripZone> ZonesWorthATrip(const PlaceCatalog& catalog, const BadgeList& held)
{
    std::map<std::string, TripZone> byZone;
    for (const auto& badge : catalog.Badges()) {
        const bool exploration = badge.type == "Exploration";
        if (exploration && badge.zone.empty())
            continue;
        if (!exploration && badge.places.empty())
            continue;
        if (held.Contains(badge.displayName))
            continue;
        if (exploration) {
            TripZone& trip = byZone[badge.zone];
            trip.zone = badge.zone;
            ++trip.explorationBadges;
        } else {
            for (const auto& place : badge.places) {
                TripZone& trip = byZone[place.zone];
                trip.zone = place.zone;
                ++trip.plaques;
            }
        }
    }
    std::vector<std::pair<std::string, TripZone>> keyed;
    for (auto& [zone, trip] : byZone)
        keyed.emplace_back(BadgeCompareKey(zone), std::move(trip));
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
