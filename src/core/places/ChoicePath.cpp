#include "places/ChoicePath.h"

#include "host/EngineError.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

namespace hl {

namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();

void TooFarApart()
{
    throw EngineError("The places are too far apart to measure a way between them");
}

// The places of all groups one after the other, with the group of each.
struct Places {
    explicit Places(const std::vector<std::vector<Point>>& groups)
    {
        for (size_t g = 0; g < groups.size(); ++g) {
            if (groups[g].empty())
                throw EngineError("A requirement on the route has no place");
            start.push_back(points.size());
            for (const auto& p : groups[g]) {
                points.push_back(p);
                groupOf.push_back(g);
            }
        }
    }
    std::vector<Point> points;
    std::vector<size_t> groupOf;
    std::vector<size_t> start;   // per group: the index of its first place
};

} // namespace

double ChoicePathLength(const std::vector<std::vector<Point>>& groups, const std::vector<size_t>& order,
                        const std::vector<size_t>& chosen, const std::optional<Point>& start)
{
    double length = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const Point& here = groups[order[i]][chosen[order[i]]];
        if (i > 0)
            length += Distance(groups[order[i - 1]][chosen[order[i - 1]]], here);
        else if (start)
            length += Distance(*start, here);
    }
    return length;
}

ChoicePath ExactChoicePath(const std::vector<std::vector<Point>>& groups, const std::optional<Point>& start)
{
    ChoicePath path;
    const size_t g = groups.size();
    path.chosen.assign(g, 0);
    if (g == 0)
        return path;
    const Places all(groups);
    const size_t n = all.points.size();
    std::vector<double> between(n * n), fromStart(n);
    double longest = 0;
    for (size_t i = 0; i < n; ++i) {
        fromStart[i] = start ? Distance(*start, all.points[i]) : 0.0;
        longest = std::max(longest, fromStart[i]);
        for (size_t j = 0; j < n; ++j) {
            between[i * n + j] = Distance(all.points[i], all.points[j]);
            longest = std::max(longest, between[i * n + j]);
        }
    }
    // A path has g steps at most, each no longer than the longest.
    if (!std::isfinite(longest) || !std::isfinite(longest * static_cast<double>(g + 1)))
        TooFarApart();

    // For each subset `mask` of the groups and each place `last` of a group
    // in it: the length of the shortest path that meets every group of
    // `mask` once and ends at `last`. A subset's entries lie side by side
    // from first[mask], one per place of its groups in the order of the
    // places. The way back is found by working out the same minimum again.
    const size_t subsets = size_t{1} << g;
    std::vector<std::uint64_t> first(subsets + 1), count(subsets, 0);
    for (size_t mask = 1; mask < subsets; ++mask) {
        const size_t lowest = static_cast<size_t>(std::countr_zero(mask));
        count[mask] = count[mask & (mask - 1)] + groups[lowest].size();
    }
    for (size_t mask = 0; mask < subsets; ++mask)
        first[mask + 1] = first[mask] + count[mask];
    const std::unique_ptr<double[]> best(new double[first[subsets]]);
    // The shortest way into place `last` from a place of a group of
    // `without`: its length and that place.
    auto into = [&](size_t without, size_t last) {
        const double* row = &best[first[without]];
        const double* to = &between[last * n];
        std::pair<double, size_t> shortest{Infinite, n};
        for (size_t others = without; others; others &= others - 1) {
            const size_t group = static_cast<size_t>(std::countr_zero(others));
            const size_t end = all.start[group] + groups[group].size();
            for (size_t p = all.start[group]; p < end; ++p, ++row) {
                const double length = *row + to[p];
                if (length < shortest.first)
                    shortest = {length, p};
            }
        }
        return shortest;
    };
    for (size_t mask = 1; mask < subsets; ++mask) {
        std::uint64_t entry = first[mask];
        const bool single = !(mask & (mask - 1));
        for (size_t rest = mask; rest; rest &= rest - 1) {
            const size_t group = static_cast<size_t>(std::countr_zero(rest));
            const size_t without = mask ^ (size_t{1} << group);
            const size_t end = all.start[group] + groups[group].size();
            for (size_t p = all.start[group]; p < end; ++p, ++entry)
                best[entry] = single ? fromStart[p] : into(without, p).first;
        }
    }
    const size_t full = subsets - 1;
    size_t last = 0;
    for (size_t p = 1; p < n; ++p)   // the full set's entries are every place in order
        if (best[first[full] + p] < best[first[full] + last])
            last = p;
    for (size_t mask = full;;) {
        const size_t group = all.groupOf[last];
        path.order.push_back(group);
        path.chosen[group] = last - all.start[group];
        mask &= ~(size_t{1} << group);
        if (!mask)
            break;
        const auto [length, before] = into(mask, last);
        if (!std::isfinite(length) || before == n || !(mask & (size_t{1} << all.groupOf[before])))
            TooFarApart();
        last = before;
    }
    std::reverse(path.order.begin(), path.order.end());
    path.length = ChoicePathLength(groups, path.order, path.chosen, start);
    return path;
}

ChoicePath ImprovedChoicePath(const std::vector<std::vector<Point>>& groups, const std::optional<Point>& start)
{
    ChoicePath path;
    path.exact = false;
    const size_t g = groups.size();
    path.chosen.assign(g, 0);
    if (g == 0)
        return path;
    const Places all(groups);   // refuses an empty group
    // Several beginnings, the best kept: each group at its place closest
    // to the others' first places; at its place closest to any place of
    // another group; and a few fixed spreads of choices.
    std::vector<std::vector<size_t>> beginnings;
    {
        std::vector<size_t> central(g, 0), near(g, 0);
        for (size_t i = 0; i < g; ++i) {
            double closestSum = Infinite, closestOne = Infinite;
            for (size_t a = 0; a < groups[i].size(); ++a) {
                double sum = 0;
                for (size_t j = 0; j < g; ++j)
                    if (j != i) {
                        sum += Distance(groups[i][a], groups[j][0]);
                        for (const auto& other : groups[j])
                            if (const double d = Distance(groups[i][a], other); d < closestOne) {
                                closestOne = d;
                                near[i] = a;
                            }
                    }
                if (sum < closestSum) {
                    closestSum = sum;
                    central[i] = a;
                }
            }
        }
        beginnings.push_back(central);
        beginnings.push_back(near);
        for (size_t spread = 1; spread <= 4; ++spread) {
            std::vector<size_t> choice(g);
            for (size_t i = 0; i < g; ++i)
                choice[i] = (i * 7 + spread * 13 + i * spread) % groups[i].size();
            beginnings.push_back(std::move(choice));
        }
    }
    path.length = Infinite;
    for (auto chosen : beginnings) {
        ChoicePath run;
        run.length = Infinite;
        // Each round orders the chosen places by the improvement runs, then
        // chooses each group's place again for that order (the shortest
        // choice along a fixed order, place by place), until the length
        // no longer falls.
        constexpr int Rounds = 20;
        for (int round = 0; round < Rounds; ++round) {
            std::vector<Point> points;
            for (size_t i = 0; i < g; ++i)
                points.push_back(groups[i][chosen[i]]);
            const std::vector<size_t> order = ImprovedPath(points, start).order;
            // reach[a]: the shortest way to place a of the group at this step of the order.
            std::vector<std::vector<double>> reach(g);
            std::vector<std::vector<size_t>> from(g);
            for (size_t i = 0; i < g; ++i) {
                const auto& here = groups[order[i]];
                reach[i].assign(here.size(), Infinite);
                from[i].assign(here.size(), 0);
                for (size_t a = 0; a < here.size(); ++a) {
                    if (i == 0) {
                        reach[i][a] = start ? Distance(*start, here[a]) : 0.0;
                        continue;
                    }
                    const auto& before = groups[order[i - 1]];
                    for (size_t b = 0; b < before.size(); ++b)
                        if (const double l = reach[i - 1][b] + Distance(before[b], here[a]); l < reach[i][a]) {
                            reach[i][a] = l;
                            from[i][a] = b;
                        }
                }
            }
            const auto& lastReach = reach[g - 1];
            size_t at = static_cast<size_t>(std::min_element(lastReach.begin(), lastReach.end()) - lastReach.begin());
            const double length = lastReach[at];
            if (!std::isfinite(length))
                TooFarApart();
            for (size_t i = g; i-- > 0;) {
                chosen[order[i]] = at;
                at = from[i][at];
            }
            if (length >= run.length - 1e-9)
                break;
            run.length = length;
            run.order = order;
            run.chosen = chosen;
        }
        if (run.length < path.length) {
            path.length = run.length;
            path.order = std::move(run.order);
            path.chosen = std::move(run.chosen);
        }
    }
    return path;
}

ChoicePath ShortestChoicePath(const std::vector<std::vector<Point>>& groups, const std::optional<Point>& start)
{
    size_t places = 0;
    for (const auto& group : groups)
        places += group.size();
    if (groups.size() <= ExactStopLimit && places <= ExactChoicePlaceLimit)
        return ExactChoicePath(groups, start);
    return ImprovedChoicePath(groups, start);
}

} // namespace hl
