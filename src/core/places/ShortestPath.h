// The shortest open path through a set of points in game space: the order
// that visits every point once with the least straight-line length, from a
// given start point or from whichever point makes the path shortest. Exact
// (a dynamic programme over subsets) up to ExactStopLimit points; past it
// the best of a few runs of 2-opt and Or-opt improvement, not always the
// shortest. Both stop with an EngineError, rather than run on, when the
// distances are too large to add up (a total that is no longer a number).
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace hl {

// A place as the game's /loc gives it.
struct Point {
    double x = 0, y = 0, z = 0;
    bool operator==(const Point&) const = default;
};

double Distance(const Point& a, const Point& b);

// How far from zero a coordinate in game space can lie: far beyond any
// zone, and small enough that every distance and total of a path stays a
// number.
inline constexpr double CoordinateLimit = 100000;

// Whether `value` can be a coordinate in game space (finite, within CoordinateLimit).
bool InGameRange(double value);
bool InGameRange(const Point& p);

inline constexpr size_t ExactStopLimit = 16;

struct Path {
    std::vector<size_t> order;   // indexes of the points in visiting order
    double length = 0;           // from the start point, when given, to the last point
    bool exact = true;           // false when found by improvement runs past ExactStopLimit
};

// The length of visiting `points` in `order`, from `start` when given.
double PathLength(const std::vector<Point>& points, const std::vector<size_t>& order,
                  const std::optional<Point>& start);

// Exact for up to ExactStopLimit points, improvement runs past that.
Path ShortestOpenPath(const std::vector<Point>& points, const std::optional<Point>& start = std::nullopt);

// The two ways on their own, for any number of points (the exact one takes
// time and memory that double with each point).
Path ExactShortestPath(const std::vector<Point>& points, const std::optional<Point>& start);
Path ImprovedPath(const std::vector<Point>& points, const std::optional<Point>& start);

} // namespace hl
