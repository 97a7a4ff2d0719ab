// What a character still has to visit: the Exploration badges its list
// lacks and the plaques of the History badges its list lacks (a badge is
// missing when no entry of the list equals its display name ignoring case),
// zone by zone.
#pragma once

#include "places/PlaceCatalog.h"

#include <string>
#include <vector>

namespace hl {

class BadgeList;

// One place to go: a missing badge's place, or a missing badge of the zone
// that has no place with coordinates in it (`place.at` empty).
struct Stop {
    std::string name;   // the badge's display name
    std::string type;   // "Exploration" or "History"
    Place place;
};

// The stops of `zone` (as the catalog spells it) in catalog order: each
// missing Exploration badge of the zone at each of its places there with
// coordinates, or once without coordinates when it has none there; each
// place in the zone of a missing History badge.
std::vector<Stop> ZoneStops(const PlaceCatalog& catalog, const BadgeList& held, const std::string& zone);

// A zone with what the character lacks there.
struct TripZone {
    std::string zone;
    int explorationBadges = 0;   // missing Exploration badges whose zone it is
    int plaques = 0;             // places in it of missing History badges
    int Total() const { return explorationBadges + plaques; }
};

// The zones where the character lacks something, most first; zones of
// equal totals by name, ignoring case.
std::vector<TripZone> ZonesWorthATrip(const PlaceCatalog& catalog, const BadgeList& held);

} // namespace hl
