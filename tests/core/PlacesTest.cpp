// The zones worth a trip and the shortest way through a zone: small zones
// whose shortest paths are known, each checked against every order of its
// stops; the improvement runs past the exact limit; the catalog read from a
// database whose places repeat a badge's place under its hero and villain
// names; the route's distances, totals and stops without coordinates.
#include "badgedb/BadgeDatabase.h"
#include "host/EngineError.h"
#include "places/PlaceCatalog.h"
#include "places/PlaceTables.h"
#include "places/ShortestPath.h"
#include "places/StartPoint.h"
#include "places/ZoneRoute.h"
#include "places/ZoneStops.h"
#include "text/BadgeList.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>

using namespace hl;

namespace {

// The shortest length over every order of the points.
double BruteForceLength(const std::vector<Point>& points, const std::optional<Point>& start)
{
    // next_permutation visits every order only when it starts from the ascending one, which iota
    // provides. It returns false after the last, so n points cost n! path lengths; keep the
    // callers' point counts small.
    std::vector<size_t> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    // Without points the answer is 0. Otherwise infinity gives way to the first finite length.
    double best = points.empty() ? 0.0 : INFINITY;
    do {
        best = std::min(best, PathLength(points, order, start));
    } while (std::next_permutation(order.begin(), order.end()));
    return best;
}

// Comparing the sorted copy with 0 to n-1 catches a missing, repeated or out-of-range index as
// well as a wrong count.
bool IsPermutation(const std::vector<size_t>& order, size_t n)
{
    std::vector<size_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<size_t> all(n);
    std::iota(all.begin(), all.end(), 0);
    return sorted == all;
}

// A "badge" place belongs to an Exploration badge and another kind, such as "plaque", to a History
// badge.
Stop At(const std::string& name, double x, double y, double z, const std::string& kind = "badge")
{
    return {name, kind == "badge" ? "Exploration" : "History", Place{"Zone", Point{x, y, z}, kind, {}}};
}

// A stop whose place has no point, which a route must report apart from its way.
Stop Nowhere(const std::string& name)
{
    return {name, "Exploration", Place{"Zone", std::nullopt, "badge", {}}};
}

// One row of the known-answer table: the stops in the order they are handed over, and what the
// route through them must be.
struct ZoneCase {
    const char* name;
    std::vector<Stop> stops;
    // Without a value the path may begin at whichever stop makes it shortest.
    std::optional<Point> from;
    double shortest;                    // known by hand
    // Left empty, it skips the check of the order, as for the square, where several orders are
    // equally short.
    std::vector<std::string> order;     // the one shortest order, when only one (and its reverse without a start)
    std::vector<std::string> unplaced;
};

// Reads the placed stops only; those without coordinates are in route.unplaced.
std::vector<std::string> NamesInOrder(const ZoneRoute& route)
{
    std::vector<std::string> names;
    for (const auto& r : route.route)
        names.push_back(r.stop.name);
    return names;
}

// A place row for WritePlaces. Passing nullopt for the position gives a place that is known by
// zone but has no coordinates.
test::PlaceRow PlaceAt(const std::string& badge, const std::string& zone, std::optional<std::array<double, 3>> at,
                       const std::string& kind = "badge", const std::string& text = "")
{
    return {badge, zone, at, kind, text};
}

} // namespace

TEST(ShortestWayTest, SmallZonesTakeTheirKnownShortestPath)
{
    // In the start-between-ends case, going to -1 first costs 1 + 11 = 12, and going to 10 first
    // costs 10 + 11 = 21. In the zig-zag, always taking the nearest stop visits 0, 1, 3 and then
    // -1.5, which costs 1 + 2 + 4.5 = 7.5. Turning to -1.5 before 1 costs 1.5 + 2.5 + 2 = 6.
    const std::vector<ZoneCase> cases = {
        {"collinear, given out of order", {At("c", 30, 0, 0), At("a", 0, 0, 0), At("d", 45, 0, 0), At("b", 10, 0, 0)},
         std::nullopt, 45, {"a", "b", "c", "d"}, {}},
        {"collinear in height and depth", {At("top", 0, 12, 5), At("bottom", 0, 0, 0), At("mid", 0, 6, 2.5)},
         std::nullopt, 13, {"bottom", "mid", "top"}, {}},
        {"a square: three sides", {At("a", 0, 0, 0), At("c", 10, 0, 10), At("b", 10, 0, 0), At("d", 0, 0, 10)},
         std::nullopt, 30, {}, {}},
        {"a start given between the ends goes to the near end first",
         {At("far", 10, 0, 0), At("near", -1, 0, 0)}, Point{0, 0, 0}, 12, {"near", "far"}, {}},
        {"a start given off the line", {At("a", 0, 0, 0), At("b", 0, 0, 20)}, Point{0, 0, -5}, 25, {"a", "b"}, {}},
        {"one stop from the start", {At("only", 3, 4, 0)}, Point{0, 0, 0}, 5, {"only"}, {}},
        {"one stop, no start", {At("only", 3, 4, 0)}, std::nullopt, 0, {"only"}, {}},
        {"a stop without coordinates comes after the route",
         {At("a", 0, 0, 0), Nowhere("lost"), At("b", 0, 0, 7)}, std::nullopt, 7, {}, {"lost"}},
        {"only stops without coordinates", {Nowhere("x"), Nowhere("y")}, std::nullopt, 0, {}, {"x", "y"}},
        {"a plaque and badges", {At("p", 5, 0, 0, "plaque"), At("a", 0, 0, 0), At("b", 9, 0, 0)},
         std::nullopt, 9, {"a", "p", "b"}, {}},
        {"a zig-zag the nearest neighbour gets wrong",
         {At("a", 0, 0, 0), At("b", 1, 0, 0), At("c", -1.5, 0, 0), At("d", 3, 0, 0)}, Point{0, 0, 0}, 6, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZoneRoute route = RouteThrough("Zone", c.stops, c.from);
        // Only stops with coordinates count towards the length, so the brute force gets the same
        // points the route may use.
        std::vector<Point> points;
        for (const auto& s : c.stops)
            if (s.place.at)
                points.push_back(*s.place.at);
        // Checks the table's hand-made number first, so a wrong entry there can be told from a
        // wrong route.
        EXPECT_NEAR(BruteForceLength(points, c.from), c.shortest, 1e-9);
        EXPECT_NEAR(route.Length(), c.shortest, 1e-9);
        EXPECT_TRUE(route.exact);
        EXPECT_EQ(route.from, c.from);
        // Ends the test on a mismatch, since the checks below presume that each placed stop is on
        // the route.
        ASSERT_EQ(route.route.size(), points.size());
        // Distances from the stop before (or the start), totals running.
        double total = 0;
        for (size_t i = 0; i < route.route.size(); ++i) {
            // Reading the point without a test relies on route.route holding placed stops only.
            const Point& here = *route.route[i].stop.place.at;
            // The first stop is measured from the start point, or is 0 when there is none, because
            // the way then begins at that stop.
            const double expected = i > 0 ? Distance(*route.route[i - 1].stop.place.at, here)
                                    : c.from ? Distance(*c.from, here)
                                             : 0.0;
            EXPECT_NEAR(route.route[i].distance, expected, 1e-9);
            total += expected;
            EXPECT_NEAR(route.route[i].total, total, 1e-9);
        }
        // Without a start a path is as long backwards as forwards, so either direction is right. A
        // start fixes the direction.
        if (!c.order.empty()) {
            std::vector<std::string> reversed(c.order.rbegin(), c.order.rend());
            const auto names = NamesInOrder(route);
            if (c.from)
                EXPECT_EQ(names, c.order);
            else
                EXPECT_TRUE(names == c.order || names == reversed) << testing::PrintToString(names);
        }
        // Stops without coordinates must keep the order they were given in, as "x" before "y".
        std::vector<std::string> unplaced;
        for (const auto& s : route.unplaced)
            unplaced.push_back(s.name);
        EXPECT_EQ(unplaced, c.unplaced);
    }
}

TEST(ShortestWayTest, ExactPathMatchesEveryOrderOnScatteredStops)
{
    // The fixed seed gives the same generator sequence on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-500, 500);
    // Eight stops already mean 8! = 40320 orders for each brute force, so raising this bound
    // quickly makes the test slow.
    for (size_t n = 2; n <= 8; ++n)
        for (bool withStart : {false, true}) {
            SCOPED_TRACE(testing::Message() << n << " stops" << (withStart ? " from a start" : ""));
            std::vector<Point> points;
            for (size_t i = 0; i < n; ++i)
                points.push_back({coordinate(random), coordinate(random), coordinate(random)});
            const std::optional<Point> start =
                withStart ? std::optional<Point>(Point{coordinate(random), 0, coordinate(random)}) : std::nullopt;
            // Two checks follow on the length: it must equal the brute-force minimum, and it must
            // be the length of the order returned with it. A right number beside a wrong order
            // would pass the first alone.
            const Path exact = ExactShortestPath(points, start);
            ASSERT_TRUE(IsPermutation(exact.order, n));
            EXPECT_NEAR(exact.length, BruteForceLength(points, start), 1e-6);
            EXPECT_NEAR(PathLength(points, exact.order, start), exact.length, 1e-6);
            // The improvement runs give a whole order, never shorter than the shortest.
            const Path improved = ImprovedPath(points, start);
            ASSERT_TRUE(IsPermutation(improved.order, n));
            EXPECT_FALSE(improved.exact);
            EXPECT_NEAR(PathLength(points, improved.order, start), improved.length, 1e-6);
            // Only a lower bound is asked, as local improvement may stop at a longer path. The
            // small allowance covers rounding from adding the distances in another order.
            EXPECT_GE(improved.length, exact.length - 1e-6);
        }
}

TEST(ShortestWayTest, PastTheExactLimitTheRouteIsMarkedApproximate)
{
    // Stops on a line, shuffled: 2-opt straightens any crossing, so the
    // runs find the line itself.
    for (size_t n : {ExactStopLimit, ExactStopLimit + 1, size_t{40}}) {
        SCOPED_TRACE(n);
        std::vector<Point> points;
        // The stops lie 10 apart from 0, so the shortest way is known for sizes far too large for
        // the brute force.
        for (size_t i = 0; i < n; ++i)
            points.push_back({static_cast<double>(i * 10), 0, 0});
        // Shuffled so that the order handed over is not already the answer.
        std::shuffle(points.begin(), points.end(), std::mt19937(3));
        const Path path = ShortestOpenPath(points);
        // The limit itself still counts as exact; one stop more does not.
        EXPECT_EQ(path.exact, n <= ExactStopLimit);
        ASSERT_TRUE(IsPermutation(path.order, n));
        // The line has n - 1 gaps of 10, so 40 stops give 390.
        EXPECT_NEAR(path.length, static_cast<double>((n - 1) * 10), 1e-6);
        // The start lies one gap before the first stop, which adds 10 to the length: 400 for 40
        // stops. It also forces the way to run from the low end.
        const Path fromEnd = ShortestOpenPath(points, Point{-10, 0, 0});
        EXPECT_NEAR(fromEnd.length, static_cast<double>(n * 10), 1e-6);
    }
}

TEST(ShortestWayTest, ImprovementRunsComeCloseToTheShortestOnScatteredStops)
{
    // 2-opt and Or-opt from several first stops on 14 scattered stops:
    // never shorter than the exact path, and within a tenth of it.
    std::mt19937 random(11);
    // The second coordinate is divided by ten below, which makes the points spread wide but lie
    // fairly flat.
    std::uniform_real_distribution<double> coordinate(-1000, 1000);
    for (int round = 0; round < 5; ++round) {
        std::vector<Point> points;
        for (int i = 0; i < 14; ++i)
            points.push_back({coordinate(random), coordinate(random) / 10, coordinate(random)});
        // Both functions are called directly, since ShortestOpenPath would pick one of them by the
        // number of stops.
        const double exact = ExactShortestPath(points, std::nullopt).length;
        const double improved = ImprovedPath(points, std::nullopt).length;
        EXPECT_GE(improved, exact - 1e-6);
        // 2-opt and Or-opt promise no such bound in general. It is expected of these five point
        // sets, so another seed or fewer improvement runs may need a new look at it.
        EXPECT_LE(improved, exact * 1.1);
    }
}

TEST(ShortestWayTest, PlacesTooFarApartStopWithAnErrorInsteadOfRunningOn)
{
    // Distances that overflow (or are no number) make every total infinite:
    // both ways refuse them at once rather than walk back through a set
    // that never empties or answer with no order at all.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Builds n ordinary stops 10 apart, so in the cases that use it only the start is at fault.
    auto line = [](size_t n) {
        std::vector<Point> points;
        for (size_t i = 0; i < n; ++i)
            points.push_back({static_cast<double>(i * 10), 0, 0});
        return points;
    };
    struct Case {
        const char* name;
        std::vector<Point> points;
        std::optional<Point> start;
    };
    // A double ends near 1.8e308. The square of 1e200 is already past that, while 1e154 squared is
    // about 1e308 and fits, so only the sum of three such squares overflows. Between -1e308 and
    // 1e308 even the difference is too large.
    const std::vector<Case> cases = {
        {"a start at 1e200", line(3), Point{1e200, 0, 0}},
        {"a start at 1e308", line(3), Point{1e308, 0, 0}},
        {"a start whose square overflows only in the sum", line(3), Point{1e154, 1e154, 1e154}},
        {"a start at -1e200 past the exact limit", line(ExactStopLimit + 4), Point{-1e200, 0, 0}},
        {"two stops 1e200 apart", {{0, 0, 0}, {1e200, 0, 0}}, std::nullopt},
        {"stops whose distances add up past a number", {{-1e308, 0, 0}, {1e308, 0, 0}, {0, 0, 0}}, std::nullopt},
        {"a stop at infinity", {{0, 0, 0}, {inf, 0, 0}}, std::nullopt},
        {"a stop that is no number", {{0, 0, 0}, {nan, 0, 0}}, Point{0, 0, 0}},
        {"a start that is no number", line(2), Point{0, nan, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The exact search is tried only up to its limit; the case with ExactStopLimit + 4 stops
        // goes to the other two functions alone.
        if (c.points.size() <= ExactStopLimit)
            EXPECT_THROW(ExactShortestPath(c.points, c.start), EngineError);
        EXPECT_THROW(ImprovedPath(c.points, c.start), EngineError);
        EXPECT_THROW(ShortestOpenPath(c.points, c.start), EngineError);
    }
    // Far but still adding up: the way is found, its totals written in full.
    const double step = std::ldexp(1.0, 500);   // each sum exact
    // The middle stop is given last, so keeping the given order would cost three steps instead of
    // two.
    const std::vector<Point> far{{0, 0, 0}, {2 * step, 0, 0}, {step, 0, 0}};
    for (const auto& path : {ExactShortestPath(far, std::nullopt), ImprovedPath(far, std::nullopt)}) {
        ASSERT_TRUE(IsPermutation(path.order, 3));
        EXPECT_EQ(path.length, 2 * step);
        EXPECT_EQ(DistanceText(path.length), "6.546781215792284e+150");
    }
}

TEST(ShortestWayTest, EveryDistanceIsWrittenInFull)
{
    // One decimal while that fits; larger, or no number, as a coordinate.
    const std::pair<double, const char*> cases[] = {
        {0, "0.0"},
        {12.34, "12.3"},
        {101, "101.0"},
        {346410.16, "346410.2"},
        {999999999999999.0, "999999999999999.0"},
        {1e15, "1e+15"},
        {1e40, "1e+40"},
        {-2.5e300, "-2.5e+300"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    // The switch comes at 1e15: the value just below it still gets its one decimal, and from there
    // on the text takes the exponent form.
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DistanceText(value), text);
        // A null character inside the string would mean that it is longer than the text written
        // into it.
        EXPECT_EQ(CoordinateText(value).find('\0'), std::string::npos);
    }
}

// Fixture with two main zones and one whose only badge can be held. SetUp writes the files anew
// for each test. A PlaceCatalog reads them when it is constructed, so a test that rewrites the
// database must do so before making its catalog.
class PlacesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // For Exploration badges the fourth field is the zone. For the History badge it is plain
        // text, so its zones can come from the places alone.
        ws.WriteBadgeDatabase({
            {"Patriot", "Patriot / International Spy", "Exploration", "Atlas Park", "On the roof"},
            {"International Spy", "Patriot / International Spy", "Exploration", "Atlas Park", "On the roof"},
            {"Freedom", "Freedom", "Exploration", "Atlas Park", "In the park"},
            {"Lost", "Lost", "Exploration", "Atlas Park", "Nobody knows"},
            {"Peak", "Peak", "Exploration", "Kings Row", "High up"},
            {"Ridge", "Ridge", "Exploration", "Kings Row", "Higher"},
            {"Vale", "Vale", "Exploration", "Kings Row", "Low"},
            {"Lore", "Lore", "History", "Read the 3 plaques.", "..."},
            {"Held", "Held", "Exploration", "Skyway City", "Had it"},
            {"Medal", "Medal", "Accomplishment", "Do it", ""},
        });
        // This must follow WriteBadgeDatabase, which leaves a database without places. Patriot,
        // Freedom and the Atlas Park plaque lie on one line, 50 apart, since 30 and 40 are the
        // sides of a 3-4-5 triangle; the route test counts on that.
        ws.WritePlaces({
            // The hero and villain names repeat the one place.
            PlaceAt("Patriot", "Atlas Park", std::array<double, 3>{0, 0, 0}),
            PlaceAt("International Spy", "Atlas Park", std::array<double, 3>{0, 0, 0}),
            PlaceAt("Freedom", "Atlas Park", std::array<double, 3>{30, 0, 40}),
            PlaceAt("Lost", "Atlas Park", std::nullopt),
            PlaceAt("Peak", "Kings Row", std::array<double, 3>{1, 2, 3}),
            PlaceAt("Ridge", "Kings Row", std::array<double, 3>{4, 5, 6}),
            PlaceAt("Vale", "Kings Row", std::array<double, 3>{7, 8, 9}),
            PlaceAt("Lore", "Atlas Park", std::array<double, 3>{60, 0, 80}, "plaque", "By the statue"),
            PlaceAt("Lore", "Kings Row", std::array<double, 3>{0, 0, 0}, "pedestal", "Under the bridge"),
            PlaceAt("Lore", "Kings Row", std::array<double, 3>{1, 0, 0}, "object", "A crate"),
            PlaceAt("Held", "Skyway City", std::array<double, 3>{0, 0, 0}),
            PlaceAt("Medal", "Atlas Park", std::array<double, 3>{5, 5, 5}),
        });
    }

    // Makes the list of held badges; its entries are display names, as in "Patriot / International
    // Spy".
    BadgeList List(const std::vector<std::string>& entries)
    {
        BadgeList list;
        list.Assign(entries);
        return list;
    }

    // Declared before the database so that it is destroyed after it.
    test::TestWorkspace ws;
    BadgeDatabase data;
};

TEST_F(PlacesTest, ZonesWorthATripMostFirst)
{
    const PlaceCatalog catalog(data);
    // "held" in another letter case is held.
    const auto zones = ZonesWorthATrip(catalog, List({"held", "Vale", "Ridge"}));
    // Skyway City is left out because its one badge is held.
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0].zone, "Atlas Park");   // Patriot, Freedom, Lost and one plaque
    // Patriot and International Spy share a display name and a place, and count once.
    EXPECT_EQ(zones[0].exploration, 3);
    EXPECT_EQ(zones[0].plaques, 1);
    EXPECT_EQ(zones[1].zone, "Kings Row");    // Peak and two plaques
    EXPECT_EQ(zones[1].exploration, 1);
    // The "pedestal" and the "object" both count as plaques, though neither has that kind.
    EXPECT_EQ(zones[1].plaques, 2);

    // With the plaques read (History badge held), Kings Row has fewer; equal totals go by name.
    const auto fewer = ZonesWorthATrip(catalog, List({"Lore", "Freedom", "Held"}));
    // Kings Row keeps Peak, Ridge and Vale, three in all; Atlas Park keeps Patriot and Lost.
    ASSERT_EQ(fewer.size(), 2u);
    EXPECT_EQ(fewer[0].zone, "Kings Row");
    EXPECT_EQ(fewer[0].Total(), 3);
    EXPECT_EQ(fewer[1].zone, "Atlas Park");
    EXPECT_EQ(fewer[1].Total(), 2);

    // Holding Ridge as well brings Kings Row down to Peak and Vale, level with Atlas Park at two.
    const auto tie = ZonesWorthATrip(catalog, List({"Lore", "Freedom", "Ridge", "Held"}));
    ASSERT_EQ(tie.size(), 2u);
    EXPECT_EQ(tie[0].zone, "Atlas Park");
    EXPECT_EQ(tie[1].zone, "Kings Row");
    EXPECT_EQ(tie[0].Total(), tie[1].Total());

    // Medal is not in this list and has a place in Atlas Park, yet no zone is returned: an
    // Accomplishment badge gives no reason for a trip.
    EXPECT_TRUE(ZonesWorthATrip(catalog, List({"Patriot / International Spy", "Freedom", "Lost", "Peak", "Ridge",
                                                "Vale", "Lore", "Held"}))
                    .empty());
}

TEST_F(PlacesTest, RouteThroughAZoneOfTheDatabase)
{
    const PlaceCatalog catalog(data);
    // Letter case is ignored in the question, and the answer has the database's own spelling,
    // which is then used to ask for the stops.
    ASSERT_EQ(catalog.ZoneNamed("atlas PARK"), "Atlas Park");
    const std::string zone = catalog.ZoneNamed("atlas park");
    // The empty list means that no badge is held, so everything the zone offers is a stop.
    const std::vector<Stop> stops = ZoneStops(catalog, List({}), zone);
    // Patriot once for its two names, Freedom, Lost without coordinates,
    // the plaque; the Accomplishment's place is no stop.
    ASSERT_EQ(stops.size(), 4u);
    const ZoneRoute route = RouteThrough(zone, stops, std::nullopt);
    std::vector<Point> points;
    for (const auto& s : stops)
        if (s.place.at)
            points.push_back(*s.place.at);
    EXPECT_NEAR(route.Length(), BruteForceLength(points, std::nullopt), 1e-9);
    // Two stretches of 50, from Patriot to Freedom and from Freedom to the plaque.
    EXPECT_NEAR(route.Length(), 100, 1e-9);
    const auto names = NamesInOrder(route);
    const std::vector<std::string> way{"Patriot / International Spy", "Freedom", "Lore"};
    // No start was given, so the way may come out in either direction.
    EXPECT_TRUE(names == way || names == std::vector<std::string>(way.rbegin(), way.rend()));
    ASSERT_EQ(route.unplaced.size(), 1u);
    EXPECT_EQ(route.unplaced[0].name, "Lost");

    // From a start point near the plaque the way runs from it.
    const ZoneRoute fromPlaque = RouteThrough(zone, stops, Point{60, 0, 81});
    // The start is 1 away from the plaque, so the way is 1 + 50 + 50 = 101. Beginning at the
    // Patriot end would cost about 100.8 before the first stop.
    EXPECT_EQ(NamesInOrder(fromPlaque), std::vector<std::string>(way.rbegin(), way.rend()));
    EXPECT_NEAR(fromPlaque.Length(), 101, 1e-9);
    EXPECT_EQ(fromPlaque.route[2].stop.place.kind, "badge");
    EXPECT_EQ(fromPlaque.route[0].stop.place.kind, "plaque");
    EXPECT_EQ(fromPlaque.route[0].stop.place.text, "By the statue");

    // Rows follow the route with a stop number, the distance from the stop before and the running
    // total. Unplaced stops come last with those cells and the coordinates empty, so Lost is row 3
    // here.
    const CsvTable table = RouteTable(fromPlaque);
    EXPECT_EQ(table.header, (std::vector<std::string>{"Stop", "Name", "Type", "Map", "X", "Y", "Z", "Distance", "Total"}));
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.rows[0], (std::vector<std::string>{"1", "Lore", "plaque", "", "60", "0", "80", "1.0", "1.0"}));
    EXPECT_EQ(table.rows[1],
              (std::vector<std::string>{"2", "Freedom", "badge", "", "30", "0", "40", "50.0", "51.0"}));
    EXPECT_EQ(table.rows[3], (std::vector<std::string>{"", "Lost", "badge", "", "", "", "", "", ""}));
}

TEST_F(PlacesTest, CoordinatesOutOfGameRangeAreNoCoordinates)
{
    // A database whose places lie past any zone (or at infinity): those
    // stops come without coordinates, and the rest of the route holds.
    ws.WriteBadgeDatabase({
        {"Peak", "Peak", "Exploration", "Kings Row", "High up"},
        {"Ridge", "Ridge", "Exploration", "Kings Row", "Higher"},
        {"Vale", "Vale", "Exploration", "Kings Row", "Low"},
    });
    // Vale sits exactly on the limit in two coordinates and must stay on the route, which shows
    // that 100000 itself is allowed.
    ws.WritePlaces({
        PlaceAt("Peak", "Kings Row", std::array<double, 3>{1e200, 0, 0}),
        PlaceAt("Ridge", "Kings Row", std::array<double, 3>{0, -std::numeric_limits<double>::infinity(), 0}),
        PlaceAt("Vale", "Kings Row", std::array<double, 3>{100000, -100000, 5}),
    });
    const PlaceCatalog catalog(data);
    const ZoneRoute route = RouteThrough("Kings Row", ZoneStops(catalog, List({}), "Kings Row"), std::nullopt);
    // A single placed stop still makes a route; one bad coordinate out of three is enough to take
    // Peak or Ridge off it.
    EXPECT_EQ(NamesInOrder(route), std::vector<std::string>{"Vale"});
    std::vector<std::string> unplaced;
    for (const auto& s : route.unplaced)
        unplaced.push_back(s.name);
    EXPECT_EQ(unplaced, (std::vector<std::string>{"Peak", "Ridge"}));
}

TEST_F(PlacesTest, UnknownZoneHasClosestNames)
{
    const PlaceCatalog catalog(data);
    // Part of a name is not a match, and an empty string is the answer for no such zone.
    EXPECT_EQ(catalog.ZoneNamed("Atlas"), "");
    // Two letters are swapped in the question. The second argument is how many names to give; the
    // database has three zones, so two come back, nearest first.
    const auto closest = catalog.ClosestZones("Kigns Row", 2);
    ASSERT_EQ(closest.size(), 2u);
    EXPECT_EQ(closest[0], "Kings Row");
}

TEST_F(PlacesTest, DatabaseWithoutPlacesIsAnError)
{
    // Writing the badges again replaces the database from SetUp, and with it the places.
    ws.WriteBadgeDatabase({{"Peak", "Peak", "Exploration", "Kings Row", "High up"}});
    // The braces matter: PlaceCatalog(data) as a statement would declare a new variable named data
    // instead of building a catalog from the fixture's database.
    EXPECT_THROW(PlaceCatalog{data}, EngineError);
}

TEST(StartPointTest, ThreeNumbersByCommasOrBlanks)
{
    struct Case {
        const char* text;
        std::optional<Point> point;
        const char* problem;
    };
    // A comma anywhere makes commas the only separators, so "1 2, 3, 4" has the piece "1 2", which
    // is no number. Without one, runs of blanks separate. The count is checked before the numbers.
    // "1e400" is too large for a double but still reads as a number out of range, whereas "inf"
    // and "nan" are not accepted as numbers.
    const Case cases[] = {
        {"1,2,3", Point{1, 2, 3}, ""},
        {"-1200, 35.5, 880", Point{-1200, 35.5, 880}, ""},
        {"-1200 35.5 880", Point{-1200, 35.5, 880}, ""},
        {"  7\t-8   9 ", Point{7, -8, 9}, ""},
        {"+1,2e3,-0.25", Point{1, 2000, -0.25}, ""},
        {"1,2", std::nullopt, "A start point is X, Y and Z, as /loc shows them: three numbers"},
        {"1 2 3 4", std::nullopt, "A start point is X, Y and Z, as /loc shows them: three numbers"},
        {"", std::nullopt, "A start point is X, Y and Z, as /loc shows them: three numbers"},
        {"1 2, 3, 4", std::nullopt, "\"1 2\" is not a number"},
        {"1,,3", std::nullopt, "\"\" is not a number"},
        {"1,x,3", std::nullopt, "\"x\" is not a number"},
        {"1,2,3m", std::nullopt, "\"3m\" is not a number"},
        {"nan,0,0", std::nullopt, "\"nan\" is not a number"},
        {"0,inf,0", std::nullopt, "\"inf\" is not a number"},
        // Within the game's range: finite and at most 100000 either way.
        {"100000,-100000,0", Point{100000, -100000, 0}, ""},
        {"100000.5,0,0", std::nullopt, "\"100000.5\" is out of range: a coordinate lies between -100000 and 100000"},
        {"1e200,0,0", std::nullopt, "\"1e200\" is out of range: a coordinate lies between -100000 and 100000"},
        {"0 -1e40 0", std::nullopt, "\"-1e40\" is out of range: a coordinate lies between -100000 and 100000"},
        {"1e154,1e154,1e154", std::nullopt, "\"1e154\" is out of range: a coordinate lies between -100000 and 100000"},
        {"0,0,1e400", std::nullopt, "\"1e400\" is out of range: a coordinate lies between -100000 and 100000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new string for each case, so a message left by an earlier one cannot make a later
        // check pass or fail.
        std::string problem;
        // Must come before the next check, as this call is what fills in the problem text. It
        // stays empty when a point is returned.
        EXPECT_EQ(ParseStartPoint(c.text, problem), c.point);
        EXPECT_EQ(problem, c.problem);
    }
}
