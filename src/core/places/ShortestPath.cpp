#include "places/ShortestPath.h"

#include "host/EngineError.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <utility>

namespace hl {

namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();

// The distances between the points, and from the start point when given
// (zero from a free start). Throws EngineError when a path through them
// could add up to more than a number holds: past that, a total is infinite
// and no order is shorter than another.
struct Distances {
    Distances(const std::vector<Point>& points, const std::optional<Point>& start) : n(points.size()), between(n * n)
    {
        double longest = 0;
        bool numbers = true;
        auto longer = [&](double distance) {
            numbers = numbers && std::isfinite(distance);
            longest = std::max(longest, distance);
            return distance;
        };
        for (size_t i = 0; i < n; ++i) {
            fromStart.push_back(longer(start ? Distance(*start, points[i]) : 0.0));
            for (size_t j = 0; j < n; ++j)
                between[i * n + j] = longer(Distance(points[i], points[j]));
        }
        // A path has n steps at most, each no longer than the longest.
        if (!numbers || !std::isfinite(longest * static_cast<double>(n + 1)))
            throw EngineError("The places are too far apart to measure a way between them");
    }
    double operator()(size_t a, size_t b) const { return between[a * n + b]; }

    size_t n;
    std::vector<double> between;
    std::vector<double> fromStart;
};

// The length of `order` under `d`: the first point's distance from the start, then each step.
double LengthOf(const Distances& d, const std::vector<size_t>& order)
{
    if (order.empty())
        return 0;
    double length = d.fromStart[order.front()];
    for (size_t i = 1; i < order.size(); ++i)
        length += d(order[i - 1], order[i]);
    return length;
}

// The cost of the step into position `i` of `order` (from the start for i == 0).
double StepInto(const Distances& d, const std::vector<size_t>& order, size_t i)
{
    return i == 0 ? d.fromStart[order[0]] : d(order[i - 1], order[i]);
}

// Reverses stretches order[i..j] while that shortens the path. The start
// (given or free) stands before position 0; the open end after the last.
bool TwoOpt(const Distances& d, std::vector<size_t>& order)
{
    const size_t n = order.size();
    bool improved = false;
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j) {
                const double before = StepInto(d, order, i) + (j + 1 < n ? d(order[j], order[j + 1]) : 0.0);
                const double into = i == 0 ? d.fromStart[order[j]] : d(order[i - 1], order[j]);
                const double after = into + (j + 1 < n ? d(order[i], order[j + 1]) : 0.0);
                if (after < before - 1e-9) {
                    std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                                 order.begin() + static_cast<std::ptrdiff_t>(j) + 1);
                    again = improved = true;
                }
            }
    }
    return improved;
}

// Moves a stretch of one to three points, as it is or reversed, to another
// place in the path while that shortens it.
bool OrOpt(const Distances& d, std::vector<size_t>& order)
{
    const size_t n = order.size();
    bool improved = false;
    for (bool again = true; again;) {
        again = false;
        for (size_t length = 1; length <= 3 && length < n; ++length)
            for (size_t i = 0; i + length <= n; ++i) {
                const double current = LengthOf(d, order);
                std::vector<size_t> stretch(order.begin() + static_cast<std::ptrdiff_t>(i),
                                            order.begin() + static_cast<std::ptrdiff_t>(i + length));
                std::vector<size_t> rest(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(i));
                rest.insert(rest.end(), order.begin() + static_cast<std::ptrdiff_t>(i + length), order.end());
                std::vector<size_t> best;
                double bestLength = current - 1e-9;
                for (bool reversed : {false, true}) {
                    std::vector<size_t> piece = stretch;
                    if (reversed)
                        std::reverse(piece.begin(), piece.end());
                    for (size_t at = 0; at <= rest.size(); ++at) {
                        if (at == i && !reversed)
                            continue;
                        std::vector<size_t> candidate(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(at));
                        candidate.insert(candidate.end(), piece.begin(), piece.end());
                        candidate.insert(candidate.end(), rest.begin() + static_cast<std::ptrdiff_t>(at), rest.end());
                        const double l = LengthOf(d, candidate);
                        if (l < bestLength) {
                            bestLength = l;
                            best = std::move(candidate);
                        }
                    }
                }
                if (!best.empty()) {
                    order = std::move(best);
                    again = improved = true;
                }
            }
    }
    return improved;
}

// The nearest neighbour path from point `first` (or, with the start given,
// from the start through `first`).
std::vector<size_t> NearestNeighbour(const Distances& d, size_t first)
{
    std::vector<size_t> order{first};
    std::vector<bool> used(d.n, false);
    used[first] = true;
    while (order.size() < d.n) {
        size_t next = d.n;
        for (size_t j = 0; j < d.n; ++j)
            if (!used[j] && (next == d.n || d(order.back(), j) < d(order.back(), next)))
                next = j;
        used[next] = true;
        order.push_back(next);
    }
    return order;
}

} // namespace

double Distance(const Point& a, const Point& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool InGameRange(double value)
{
    return std::isfinite(value) && std::fabs(value) <= CoordinateLimit;
}

bool InGameRange(const Point& p)
{
    return InGameRange(p.x) && InGameRange(p.y) && InGameRange(p.z);
}

double PathLength(const std::vector<Point>& points, const std::vector<size_t>& order, const std::optional<Point>& start)
{
    double length = 0;
    for (size_t i = 0; i < order.size(); ++i)
        if (i > 0)
            length += Distance(points[order[i - 1]], points[order[i]]);
        else if (start)
            length += Distance(*start, points[order[0]]);
    return length;
}

Path ExactShortestPath(const std::vector<Point>& points, const std::optional<Point>& start)
{
    const size_t n = points.size();
    Path path;
    if (n == 0)
        return path;
    const Distances d(points, start);
    const size_t subsets = size_t{1} << n;
    // For each subset `mask` of the points and each point `last` of it: the
    // length of the shortest path through the points of `mask` that ends at
    // `last`. A subset's entries lie side by side from first[mask], one per
    // point of the subset in the order of the points (the entries for points
    // outside the subset, never needed, are not kept: half the memory to
    // fill). An entry is worked out from the entries of the subset without
    // `last` and the distances to `last`; the way back is found by working
    // out the same minimum again, so no predecessor is kept either.
    std::vector<std::uint32_t> first(subsets + 1);
    for (size_t mask = 0; mask < subsets; ++mask)
        first[mask + 1] = first[mask] + static_cast<std::uint32_t>(std::popcount(mask));
    const std::unique_ptr<double[]> best(new double[first[subsets]]);
    // The shortest way into `last` from a point of `without`: its length and that point.
    auto into = [&](size_t without, size_t last) {
        const double* row = &best[first[without]];
        const double* to = &d.between[last * n];
        std::pair<double, size_t> shortest{Infinite, 0};
        for (size_t others = without; others; others &= others - 1, ++row) {
            const size_t p = static_cast<size_t>(std::countr_zero(others));
            const double length = *row + to[p];
            if (length < shortest.first)
                shortest = {length, p};
        }
        return shortest;
    };
    for (size_t i = 0; i < n; ++i)
        best[first[size_t{1} << i]] = d.fromStart[i];
    for (size_t mask = 3; mask < subsets; ++mask) {
        if (!(mask & (mask - 1)))
            continue;   // one point: set above
        size_t entry = first[mask];
        for (size_t rest = mask; rest; rest &= rest - 1, ++entry) {
            const size_t last = static_cast<size_t>(std::countr_zero(rest));
            best[entry] = into(mask ^ (size_t{1} << last), last).first;
        }
    }
    const size_t full = subsets - 1;
    size_t last = 0;
    for (size_t i = 1; i < n; ++i)
        if (best[first[full] + i] < best[first[full] + last])
            last = i;
    // The way back takes one point of the set at each step: n steps. A step
    // that finds no finite way in (which the distances' check rules out)
    // ends it with an error rather than taking a point twice.
    for (size_t mask = full;;) {
        path.order.push_back(last);
        mask &= ~(size_t{1} << last);
        if (!mask)
            break;
        const auto [length, before] = into(mask, last);
        if (!std::isfinite(length) || !(mask & (size_t{1} << before)))
            throw EngineError("The places are too far apart to measure a way between them");
        last = before;
    }
    std::reverse(path.order.begin(), path.order.end());
    path.length = LengthOf(d, path.order);
    return path;
}

Path ImprovedPath(const std::vector<Point>& points, const std::optional<Point>& start)
{
    Path path;
    path.exact = false;
    const size_t n = points.size();
    if (n == 0)
        return path;
    const Distances d(points, start);
    // A few runs: nearest neighbour paths from up to eight first points
    // (with a start given, the ones closest to it come first), each improved
    // by 2-opt and Or-opt until neither shortens it.
    std::vector<size_t> firsts(n);
    std::iota(firsts.begin(), firsts.end(), 0);
    if (start)
        std::stable_sort(firsts.begin(), firsts.end(), [&](size_t a, size_t b) { return d.fromStart[a] < d.fromStart[b]; });
    constexpr size_t Runs = 8;
    if (firsts.size() > Runs) {
        std::vector<size_t> spread;
        for (size_t r = 0; r < Runs; ++r)
            spread.push_back(firsts[start ? r : r * n / Runs]);
        firsts = spread;
    }
    path.length = Infinite;
    for (size_t first : firsts) {
        std::vector<size_t> order = NearestNeighbour(d, first);
        while (TwoOpt(d, order) | OrOpt(d, order)) {
        }
        const double length = LengthOf(d, order);
        if (length < path.length) {
            path.length = length;
            path.order = std::move(order);
        }
    }
    if (path.order.size() != n)   // no run ended with a finite length
        throw EngineError("The places are too far apart to measure a way between them");
    return path;
}

Path ShortestOpenPath(const std::vector<Point>& points, const std::optional<Point>& start)
{
    return points.size() <= ExactStopLimit ? ExactShortestPath(points, start) : ImprovedPath(points, start);
}

} // namespace hl
