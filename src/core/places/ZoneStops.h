// What a character still has to visit: the requirements with places of the
// Exploration and History badges its list lacks (a badge is missing when no
// entry of the list equals its display name ignoring case), zone by zone.
// A requirement is one stop in a zone when one of its places lies there,
// whichever of them the route takes.
#pragma once

#include "places/PlaceCatalog.h"

#include <string>
#include <vector>

namespace hl {

class BadgeList;

// One place to go: a requirement of a missing badge, or a missing
// Exploration badge of the zone with no requirement placed in it (`place.at`
// empty).
struct Stop {
    std::string name;   // the badge's display name
    std::string type;   // "Exploration" or "History"
    Place place;        // where the route meets it (the first alternative until a route chooses)
    // The requirement's places in the zone with coordinates, any one of
    // which meets it; empty for a stop without coordinates, and for a stop
    // made with one place (that place is the only one).
    std::vector<Place> alternatives;
};

// The stops of `zone` (as the catalog spells it) in catalog order: each
// requirement of a missing badge with a place there (with coordinates when
// it has any there), then once without coordinates each missing
// Exploration badge of the zone that has no requirement placed there.
std::vector<Stop> ZoneStops(const PlaceCatalog& catalog, const BadgeList& held, const std::string& zone);

// A missing badge with stops in a zone and requirements that lie only in
// other zones.
struct Elsewhere {
    std::string name;
    int here = 0;                     // its requirements with a place in the zone
    int total = 0;                    // all its requirements with a place
    std::vector<std::string> zones;   // where the others lie, in the order first met
};

// The missing badges of `zone`'s stops with requirements elsewhere, in catalog order.
std::vector<Elsewhere> RequirementsElsewhere(const PlaceCatalog& catalog, const BadgeList& held,
                                             const std::string& zone);

// A zone with what the character lacks there, counted in requirements: as
// many as the zone's stops.
struct TripZone {
    std::string zone;
    int exploration = 0;   // requirements of missing Exploration badges with a place in it
    int plaques = 0;       // requirements (plaques) of missing History badges with a place in it
    int badges = 0;        // the missing badges those belong to
    int Total() const { return exploration + plaques; }
};

// The zones where the character lacks something, most first; zones of
// equal totals by name, ignoring case.
std::vector<TripZone> ZonesWorthATrip(const PlaceCatalog& catalog, const BadgeList& held);

} // namespace hl
