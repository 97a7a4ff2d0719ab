/*
 * Turns the places of badges into table rows in two stages. ExplorationPlaces reads them from a
 * badge's JSON and PlaquePlaces from ready-made plaques; both skip places without a zone and leave
 * the badge name unset. AddPlaceRows then drops duplicates and fills in the name, once for each
 * name of the badge.
 */
#include "PlaceRows.h"

#include "BundleFields.h"
#include "BundleIndex.h"

#include "host/EngineError.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using nlohmann::json;

namespace hl::convert {

namespace {

// Badge is not compared, since the rows have no name yet when duplicates are sought.
bool SamePlace(const PlaceRow& a, const PlaceRow& b)
{
    return a.Zone == b.Zone && a.X == b.X && a.Y == b.Y && a.Z == b.Z && a.Kind == b.Kind && a.Text == b.Text;
}

void SetCoordinates(PlaceRow& row, const json& place)
{
    // Without coordinates the row keeps its initial X, Y and Z.
    if (auto coords = CoordinatesOf(place)) {
        row.X = (*coords)[0];
        row.Y = (*coords)[1];
        row.Z = (*coords)[2];
    }
}

} // namespace

std::string PlaceKind(const json& place, const char* otherwise)
{
    const std::string icon = TextMember(place, "icon");
    if (icon.empty())
        return otherwise;
    // The match is exact, letter case included. The error text below lists the kinds by hand, so a
    // change to PlaceKinds must be repeated there.
    for (const char* kind : PlaceKinds)
        if (icon == kind)
            return icon;
    throw EngineError("a place's icon \"" + icon + "\" is none of badge, plaque, pedestal and object");
}

std::vector<PlaceRow> ExplorationPlaces(const std::string& key, const json& badge, const BundleIndex& index,
                                        std::vector<std::string>& warnings)
{
    std::vector<PlaceRow> places;
    bool withoutZone = false;
    for (const json& req : Requirements(badge)) {
        if (StringField(req, "type") != "location")
            continue;
        for (const json* place : LocationsOf(req)) {
            const std::string zone = StringField(*place, "zoneKey");
            if (zone.empty()) {
                if (!withoutZone)
                    warnings.push_back("badge \"" + key + "\": a place without a zone is left out of the places");
                // The flag lives for one call, which handles one badge, hence one warning however
                // many places are skipped.
                withoutZone = true;
                continue;
            }
            PlaceRow row;
            // An unknown zone still gives a row, with the key standing in for the name.
            row.Zone = index.ZoneName(zone);
            SetCoordinates(row, *place);
            row.Kind = PlaceKind(*place, "badge");
            places.push_back(std::move(row));
        }
    }
    return places;
}

std::vector<PlaceRow> PlaquePlaces(const std::vector<Plaque>& plaques)
{
    std::vector<PlaceRow> places;
    for (const auto& plaque : plaques) {
        // Skipped without a warning, unlike in ExplorationPlaces.
        if (plaque.zone.empty())
            continue;
        PlaceRow row;
        row.Zone = plaque.zone;
        if (plaque.coords) {
            row.X = (*plaque.coords)[0];
            row.Y = (*plaque.coords)[1];
            row.Z = (*plaque.coords)[2];
        }
        row.Kind = plaque.kind;
        row.Text = plaque.notes;
        places.push_back(std::move(row));
    }
    return places;
}

void AddPlaceRows(const std::vector<std::string>& names, const std::vector<PlaceRow>& places,
                  std::vector<PlaceRow>& rows)
{
    std::vector<const PlaceRow*> distinct;
    // The pointers refer into places, so rows must be a different vector: growing it would
    // otherwise leave them dangling.
    for (const auto& place : places)
        if (std::none_of(distinct.begin(), distinct.end(), [&](const PlaceRow* p) { return SamePlace(*p, place); }))
            distinct.push_back(&place);
    // Two names and three distinct places add six rows, the first name's three before the
    // second's.
    for (const auto& name : names)
        for (const PlaceRow* place : distinct) {
            PlaceRow row = *place;
            row.Badge = name;
            rows.push_back(std::move(row));
        }
}

} // namespace hl::convert
