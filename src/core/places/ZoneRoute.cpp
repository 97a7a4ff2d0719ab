/*
 * Splits the stops by whether they have coordinates, lets ShortestChoicePath order the placed ones
 * and pick a point for each, then walks that order to add up the distances. It leaves `elsewhere`
 * empty.
 */
#include "places/ZoneRoute.h"

namespace hl {

ZoneRoute RouteThrough(std::string zone, const std::vector<Stop>& stops, const std::optional<Point>& from)
{
    ZoneRoute route;
    route.zone = std::move(zone);
    route.from = from;
    // These three lists must grow together: one index means the same stop in each, and
    // path.chosen[group] indexes both the group's points and its places.
    std::vector<std::vector<Point>> groups;
    std::vector<std::vector<const Place*>> places;
    std::vector<const Stop*> placed;
    for (const auto& stop : stops) {
        std::vector<Point> points;
        std::vector<const Place*> where;
        if (stop.alternatives.empty() && stop.place.at)
            where.push_back(&stop.place);
        for (const auto& place : stop.alternatives)
            if (place.at)
                where.push_back(&place);
        for (const Place* place : where)
            points.push_back(*place->at);
        if (points.empty()) {
            route.unplaced.push_back(stop);
            continue;
        }
        groups.push_back(std::move(points));
        places.push_back(std::move(where));
        placed.push_back(&stop);
    }
    const ChoicePath path = ShortestChoicePath(groups, from);
    route.exact = path.exact;
    double total = 0;
    // Empty for a free start, so the first stop costs nothing: steps of 30 and 40 after it give
    // totals 0, 30 and 70.
    std::optional<Point> before = from;
    for (const size_t group : path.order) {
        RouteStop step{*placed[group], 0, 0};
        step.stop.place = *places[group][path.chosen[group]];
        const Point& here = *step.stop.place.at;
        step.distance = before ? Distance(*before, here) : 0.0;
        total += step.distance;
        step.total = total;
        before = here;
        route.route.push_back(std::move(step));
    }
    return route;
}

} // namespace hl
