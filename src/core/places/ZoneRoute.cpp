#include "places/ZoneRoute.h"

namespace hl {

ZoneRoute RouteThrough(std::string zone, const std::vector<Stop>& stops, const std::optional<Point>& from)
{
    ZoneRoute route;
    route.zone = std::move(zone);
    route.from = from;
    std::vector<Point> points;
    std::vector<const Stop*> placed;
    for (const auto& stop : stops) {
        if (stop.place.at) {
            points.push_back(*stop.place.at);
            placed.push_back(&stop);
        } else {
            route.unplaced.push_back(stop);
        }
    }
    const Path path = ShortestOpenPath(points, from);
    route.exact = path.exact;
    double total = 0;
    for (size_t i = 0; i < path.order.size(); ++i) {
        const Point& here = points[path.order[i]];
        double distance = 0;
        if (i > 0)
            distance = Distance(points[path.order[i - 1]], here);
        else if (from)
            distance = Distance(*from, here);
        total += distance;
        route.route.push_back({*placed[path.order[i]], distance, total});
    }
    return route;
}

} // namespace hl
