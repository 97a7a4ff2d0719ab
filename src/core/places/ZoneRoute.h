// The way through a zone's stops: the stops with coordinates in the order
// of the shortest open path from the start point when one is given, else
// from whichever stop makes it shortest, each at the one of its places
// that makes the way shortest (ChoicePath.h); each with its straight-line
// distance from the stop (or start point) before it and the running total;
// the stops without coordinates after them.
#pragma once

#include "places/ChoicePath.h"
#include "places/ZoneStops.h"

#include <optional>
#include <string>
#include <vector>

namespace hl {

struct RouteStop {
    Stop stop;             // stop.place is the place the route takes
    double distance = 0;   // from the stop before, or from the start point; 0 for a free first stop
    double total = 0;      // the running total up to and with this stop
};

struct ZoneRoute {
    std::string zone;
    std::optional<Point> from;
    std::vector<RouteStop> route;   // the stops with coordinates, in visiting order
    std::vector<Stop> unplaced;     // the stops without coordinates, in catalog order
    std::vector<Elsewhere> elsewhere;   // badges of the stops with requirements in other zones
    bool exact = true;              // false when the order may not be the shortest
    double Length() const { return route.empty() ? 0.0 : route.back().total; }
};

ZoneRoute RouteThrough(std::string zone, const std::vector<Stop>& stops, const std::optional<Point>& from);

} // namespace hl
