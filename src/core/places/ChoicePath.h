// The shortest open path through groups of places where any one place of a
// group will do (a requirement met at whichever of its places is visited):
// one place of each group, in the order and with the choice that make the
// path shortest, from a given start point or from whichever place makes it
// shortest. Exact (a dynamic programme over subsets of the groups, each
// entry ending at one place) up to ExactStopLimit groups holding at most
// ExactChoicePlaceLimit places together; past that the improvement runs of
// ShortestPath.h, each followed by choosing again each group's place
// between its neighbours, until neither shortens the path.
#pragma once

#include "places/ShortestPath.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace hl {

inline constexpr size_t ExactChoicePlaceLimit = 64;

struct ChoicePath {
    std::vector<size_t> order;    // indexes of the groups in visiting order
    std::vector<size_t> chosen;   // per group (by index): the index of its place visited
    double length = 0;            // from the start point, when given, to the last place
    bool exact = true;            // false when found by improvement runs
};

// The length of visiting the groups in `order` at their `chosen` places.
double ChoicePathLength(const std::vector<std::vector<Point>>& groups, const std::vector<size_t>& order,
                        const std::vector<size_t>& chosen, const std::optional<Point>& start);

// Every group must hold at least one place. Exact within the limits above,
// improvement runs past them.
ChoicePath ShortestChoicePath(const std::vector<std::vector<Point>>& groups,
                              const std::optional<Point>& start = std::nullopt);

// The two ways on their own, for any number of groups.
ChoicePath ExactChoicePath(const std::vector<std::vector<Point>>& groups, const std::optional<Point>& start);
ChoicePath ImprovedChoicePath(const std::vector<std::vector<Point>>& groups, const std::optional<Point>& start);

} // namespace hl
