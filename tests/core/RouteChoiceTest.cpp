// Requirements met at any one of several places: the route takes one place
// of each, checked against every choice and every order on small cases; a
// database whose requirements have alternatives in one zone and across zone
// borders gives one stop per requirement, the badges with requirements
// elsewhere, and zone counts equal to the stops.
#include "badgedb/BadgeDatabase.h"
#include "places/ChoicePath.h"
#include "places/PlaceCatalog.h"
#include "places/PlaceTables.h"
#include "places/ZoneRoute.h"
#include "places/ZoneStops.h"
#include "text/BadgeList.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

using namespace hl;

namespace {

// The shortest length over every order of the groups and every choice of one place in each.
double BruteForceLength(const std::vector<std::vector<Point>>& groups, const std::optional<Point>& start)
{
    // With no groups there is nothing to walk, so the answer is 0 without asking ChoicePathLength.
    if (groups.empty())
        return 0;
    std::vector<size_t> order(groups.size());
    // std::next_permutation goes through all orders only when it begins at the ascending one; it
    // returns false once it has wrapped back to it.
    std::iota(order.begin(), order.end(), 0);
    double best = INFINITY;
    do {
        // The choices restart at the first place of each group for every order, so each order is
        // measured with the full set of choices.
        std::vector<size_t> chosen(groups.size(), 0);
        for (;;) {
            best = std::min(best, ChoicePathLength(groups, order, chosen, start));
            size_t i = 0;   // the next choice, counting through each group's places
            // Counts like an odometer whose first wheel turns fastest. For groups of 2 and 3
            // places the choices run 00, 10, 01, 11, 02, 12; then both wheels wrap, i reaches 2
            // and the loop ends after 6 lengths per order. Each group must hold at least one
            // place, since a count that has just been raised never equals a size of 0.
            while (i < groups.size() && ++chosen[i] == groups[i].size())
                chosen[i++] = 0;
            if (i == groups.size())
                break;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    return best;
}

// Checks that a path is well formed, whatever its quality: sorted, its order must be exactly 0 to
// n-1, so no group is skipped or visited twice, and the length it reports must agree with the
// length measured anew from its own order and choices. It returns void because ASSERT_EQ needs
// that; a failed assertion leaves this helper but not the calling test.
void ExpectWholePath(const ChoicePath& path, const std::vector<std::vector<Point>>& groups,
                     const std::optional<Point>& start)
{
    std::vector<size_t> sorted = path.order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<size_t> all(groups.size());
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(sorted, all);
    // Must hold before the loop below, which indexes chosen by group.
    ASSERT_EQ(path.chosen.size(), groups.size());
    for (size_t g = 0; g < groups.size(); ++g)
        EXPECT_LT(path.chosen[g], groups[g].size());
    EXPECT_NEAR(ChoicePathLength(groups, path.order, path.chosen, start), path.length, 1e-6);
}

// Makes one group per entry of sizes, with that many random places in it. The engine comes in by
// reference and moves on, so a second call with the same engine gives other places. Heights span
// only -80 to 80, a tenth of the other two axes.
std::vector<std::vector<Point>> ScatteredGroups(const std::vector<size_t>& sizes, std::mt19937& random)
{
    std::uniform_real_distribution<double> coordinate(-800, 800);
    std::vector<std::vector<Point>> groups;
    for (size_t size : sizes) {
        auto& group = groups.emplace_back();
        for (size_t i = 0; i < size; ++i)
            group.push_back({coordinate(random), coordinate(random) / 10, coordinate(random)});
    }
    return groups;
}

} // namespace

// Compares the exact search with brute force, which stays affordable because the cases are small:
// the largest, {1, 2, 1, 3, 1, 2}, has 720 orders of 12 choices each, 8640 lengths to measure.
TEST(RouteChoiceTest, ExactPathIsTheShortestOverEveryChoiceAndOrder)
{
    struct Case {
        const char* name;
        std::vector<size_t> sizes;   // places per requirement
        unsigned seed;
    };
    const std::vector<Case> cases{
        {"one requirement of three places", {3}, 1},
        {"two of two", {2, 2}, 2},
        {"single places only", {1, 1, 1, 1, 1}, 3},
        {"mixed", {1, 3, 1, 2}, 4},
        {"every one a choice", {2, 2, 2, 2, 2}, 5},
        {"wide choices", {4, 1, 3, 2}, 6},
        {"six requirements", {1, 2, 1, 3, 1, 2}, 7},
    };
    for (const auto& c : cases)
        for (bool withStart : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (withStart ? " from a start" : ""));
            // Seeded anew inside the inner loop, so the runs with and without a start see the same
            // places.
            std::mt19937 random(c.seed);
            const auto groups = ScatteredGroups(c.sizes, random);
            // The start moves with the seed: seed 7 gives (700, 0, -350), still within the range
            // the places are scattered over.
            const std::optional<Point> start =
                withStart ? std::optional<Point>(Point{100.0 * c.seed, 0, -50.0 * c.seed}) : std::nullopt;
            const ChoicePath exact = ExactChoicePath(groups, start);
            EXPECT_TRUE(exact.exact);
            ExpectWholePath(exact, groups, start);
            EXPECT_NEAR(exact.length, BruteForceLength(groups, start), 1e-6);
            // The improvement runs give a whole path, never shorter.
            const ChoicePath improved = ImprovedChoicePath(groups, start);
            EXPECT_FALSE(improved.exact);
            ExpectWholePath(improved, groups, start);
            // Only a lower bound: the improvement runs may miss the shortest path on these cases,
            // but a length below the exact one would mean that one of the two is wrong.
            EXPECT_GE(improved.length, exact.length - 1e-6);
        }
}

TEST(RouteChoiceTest, TheChoiceFollowsTheStartPoint)
{
    // One requirement met at either end of a line of three others: from a
    // start at one end the way takes the near place and walks the line.
    const std::vector<std::vector<Point>> groups{
        {{0, 0, 0}, {400, 0, 0}}, {{100, 0, 0}}, {{200, 0, 0}}, {{300, 0, 0}}};
    // From -10 the way is 10 to the place at 0 and 300 along the line, 310 in all; taking the
    // place at 400 instead would cost 410. From 410 the same holds mirrored, with place 1.
    for (const auto& [start, place, length] : std::vector<std::tuple<Point, size_t, double>>{
             {{-10, 0, 0}, 0, 310}, {{410, 0, 0}, 1, 310}}) {
        const ChoicePath path = ShortestChoicePath(groups, start);
        // Choices are indexed by group, not by position along the path, so chosen[0] belongs to
        // the requirement with two places in both runs.
        EXPECT_EQ(path.chosen[0], place);
        EXPECT_NEAR(path.length, length, 1e-9);
    }
    // Without a start the line of 100 to 400 (or 0 to 300) is the way: 300.
    EXPECT_NEAR(ShortestChoicePath(groups).length, 300, 1e-9);
}

TEST(RouteChoiceTest, PastTheExactLimitTheRunsChooseTooAndComeClose)
{
    // Requirements on a line each with a far second place: the runs must
    // leave every far place out to walk the line.
    for (size_t n : {ExactStopLimit, ExactStopLimit + 1, size_t{30}}) {
        SCOPED_TRACE(n);
        std::vector<std::vector<Point>> groups;
        for (size_t i = 0; i < n; ++i)
            groups.push_back({{static_cast<double>(i * 10), 0, 5000}, {static_cast<double>(i * 10), 0, 0}});
        // A fixed seed keeps the shuffle repeatable, and the groups no longer arrive in walking
        // order, so the path has to find that order itself.
        std::shuffle(groups.begin(), groups.end(), std::mt19937(9));
        for (auto& g : groups)   // the far place first for half of them
            if (g[1].x > 100)
                std::swap(g[0], g[1]);
        const ChoicePath path = ShortestChoicePath(groups);
        EXPECT_EQ(path.exact, n <= ExactStopLimit);
        ExpectWholePath(path, groups, std::nullopt);
        // For 30 groups this is 290. Each row of places is a straight line, and a single change of
        // row costs at least 5000, so the length is met only by staying in one row.
        EXPECT_NEAR(path.length, static_cast<double>((n - 1) * 10), 1e-6);
    }
    // Scattered: within a tenth of the exact path.
    std::mt19937 random(12);
    // The engine is shared by the rounds, so each has its own places. Twelve groups with 72
    // choices have 479,001,600 orders, far too many for BruteForceLength; the exact search,
    // checked above on small cases, is the measure here.
    for (int round = 0; round < 3; ++round) {
        const auto groups = ScatteredGroups({1, 2, 1, 3, 1, 2, 1, 1, 2, 1, 1, 3}, random);
        const double exact = ExactChoicePath(groups, std::nullopt).length;
        const double improved = ImprovedChoicePath(groups, std::nullopt).length;
        EXPECT_GE(improved, exact - 1e-6);
        EXPECT_LE(improved, exact * 1.1);
    }
}

// Holds a small database whose requirements lie in one zone, in two, or in none. The members are
// built before SetUp writes the files, so each test makes its PlaceCatalog in its own body, after
// the data is there.
class RouteChoiceDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ws.WriteBadgeDatabase({
            {"prisoner", "Secret Prisoner", "Exploration", "Underground Nova", "Two rooms"},
            {"rat", "River Rat", "Exploration", "Nova Praetoria", "Under the bridges"},
            {"plain", "Plain", "Exploration", "Nova Praetoria", "In the square"},
            {"lore", "Lore", "History", "Read the plaques.", "..."},
        });
        ws.WritePlaces({});
        using P = std::array<double, 3>;
        // Rows that share the first two fields are alternative places of one requirement. River
        // Rat 2 and 4 each lie on both sides of a zone border, both places of Secret Prisoner are
        // in one zone, lore-1 has a zone but no position, and the mission row has no zone at all.
        ws.WriteRequirements({
            {"prisoner", "loc-0", "location", 1, "Underground Nova", P{0, 0, 0}, "5", "", "badge"},
            {"prisoner", "loc-0", "location", 2, "Underground Nova", P{1000, 0, 0}, "5", "", "badge"},
            {"rat", "1", "location", 1, "Nova Praetoria", P{0, 0, 0}, "", "1", ""},
            {"rat", "2", "location", 1, "Nova Praetoria", P{100, 0, 0}, "", "2", ""},
            {"rat", "2", "location", 2, "Imperial City", P{110, 0, 0}, "", "2", ""},
            {"rat", "3", "location", 1, "Imperial City", P{200, 0, 0}, "", "3", ""},
            {"rat", "4", "location", 1, "Imperial City", P{300, 0, 0}, "", "4", ""},
            {"rat", "4", "location", 2, "Neutropolis", P{310, 0, 0}, "", "4", ""},
            {"rat", "5", "location", 1, "Neutropolis", P{400, 0, 0}, "", "5", ""},
            {"plain", "loc-0", "location", 1, "Nova Praetoria", P{50, 0, 0}, "12", "", "badge"},
            {"lore", "lore-0", "monument", 1, "Nova Praetoria", P{0, 0, 100}, "P1", "By the fountain", "plaque"},
            {"lore", "lore-1", "monument", 1, "Imperial City", std::nullopt, "", "Somewhere", ""},
            {"lore", "mission", "mission", 1, "", std::nullopt, "", "Beat them", ""},
        });
    }

    static BadgeList List(const std::vector<std::string>& entries)
    {
        BadgeList list;
        list.Assign(entries);
        return list;
    }

    // Joins a stop's name and its requirement's text, as in "River Rat 1"; a stop without text,
    // such as Plain, gets no trailing blank.
    static std::vector<std::string> Names(const std::vector<Stop>& stops)
    {
        std::vector<std::string> names;
        for (const auto& s : stops)
            names.push_back(s.name + (s.place.text.empty() ? "" : " " + s.place.text));
        return names;
    }

    test::TestWorkspace ws;
    BadgeDatabase data;
};

// A requirement with places in two zones is a stop in both: River Rat 2 appears under Nova
// Praetoria and Imperial City, River Rat 4 under Imperial City and Neutropolis. Two places in the
// same zone, as for Secret Prisoner, still make one stop.
TEST_F(RouteChoiceDatabaseTest, OneStopPerRequirementWhereverItsPlacesLie)
{
    const PlaceCatalog catalog(data);
    const BadgeList none = List({});
    struct Case {
        const char* zone;
        std::vector<std::string> stops;   // name and the requirement's text
    };
    const std::vector<Case> cases{
        {"Underground Nova", {"Secret Prisoner"}},
        {"Nova Praetoria", {"River Rat 1", "River Rat 2", "Plain", "Lore By the fountain"}},
        {"Imperial City", {"River Rat 2", "River Rat 3", "River Rat 4", "Lore Somewhere"}},
        {"Neutropolis", {"River Rat 4", "River Rat 5"}},
    };
    std::vector<TripZone> zones = ZonesWorthATrip(catalog, none);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const auto stops = ZoneStops(catalog, none, c.zone);
        // Compares the order of the stops too, not just which ones there are.
        EXPECT_EQ(Names(stops), c.stops);
        // The zones' count is the stops' count.
        const auto trip = std::find_if(zones.begin(), zones.end(), [&](const TripZone& z) { return z.zone == c.zone; });
        ASSERT_NE(trip, zones.end());
        EXPECT_EQ(trip->Total(), static_cast<int>(stops.size()));
    }
    // No zone beyond the four in the table: the mission row with its empty zone must not create
    // one.
    EXPECT_EQ(zones.size(), cases.size());
    const auto imperial = std::find_if(zones.begin(), zones.end(), [](const TripZone& z) { return z.zone == "Imperial City"; });
    // The three are River Rat 2, 3 and 4; the plaque is lore-1, which counts although it has no
    // position. They belong to two badges, River Rat and Lore.
    EXPECT_EQ(imperial->exploration, 3);
    EXPECT_EQ(imperial->plaques, 1);
    EXPECT_EQ(imperial->badges, 2);

    // A badge held has no stop and no count anywhere.
    const auto held = List({"river rat"});
    // The held badge is given in lower case and still matches. Neutropolis has River Rat stops
    // only, so nothing is left there.
    EXPECT_EQ(Names(ZoneStops(catalog, held, "Neutropolis")), std::vector<std::string>{});
    for (const auto& z : ZonesWorthATrip(catalog, held))
        EXPECT_EQ(z.Total(), static_cast<int>(ZoneStops(catalog, held, z.zone).size())) << z.zone;
}

TEST_F(RouteChoiceDatabaseTest, TheRouteTakesTheNearerPlaceAndShowsItsMapNumber)
{
    const PlaceCatalog catalog(data);
    const auto stops = ZoneStops(catalog, List({}), "Underground Nova");
    // From 990 the place at 1000 is 10 away; from -5 the place at 0 is 5 away. The other place
    // would be 990 or 1005 away.
    for (const auto& [from, x] : std::vector<std::pair<Point, double>>{{{990, 0, 0}, 1000}, {{-5, 0, 0}, 0}}) {
        const ZoneRoute route = RouteThrough("Underground Nova", stops, from);
        ASSERT_EQ(route.route.size(), 1u);
        EXPECT_EQ(route.route[0].stop.place.at->x, x);
        EXPECT_NEAR(route.Length(), 10 - (x == 0 ? 5 : 0), 1e-9);
        // Both places carry map number 5, so this column reads the same whichever one the route
        // took.
        EXPECT_EQ(RouteTable(route).rows[0][3], "5");
    }
}

// Counts requirements, not places. River Rat 1 and 2 can be met here, and 2 counts as here
// although it also has a place in Imperial City; 3, 4 and 5 are elsewhere, with 4 counted once for
// its two zones. Lore has 2 and not 3, as its mission lies in no zone.
TEST_F(RouteChoiceDatabaseTest, TheRouteSaysWhichRequirementsLieElsewhere)
{
    const PlaceCatalog catalog(data);
    const auto none = List({});
    const auto elsewhere = RequirementsElsewhere(catalog, none, "Nova Praetoria");
    ASSERT_EQ(elsewhere.size(), 2u);
    EXPECT_EQ(ElsewhereText(elsewhere[0]), "River Rat: 2 of 5 places here; 3 in Imperial City, Neutropolis");
    EXPECT_EQ(ElsewhereText(elsewhere[1]), "Lore: 1 of 2 places here; 1 in Imperial City");
    // Both places of Secret Prisoner are in this zone, so nothing is reported; the next check
    // shows that held badges are left out as well.
    EXPECT_TRUE(RequirementsElsewhere(catalog, none, "Underground Nova").empty());
    EXPECT_TRUE(RequirementsElsewhere(catalog, List({"River Rat", "Lore"}), "Nova Praetoria").empty());

    ZoneRoute route = RouteThrough("Nova Praetoria", ZoneStops(catalog, none, "Nova Praetoria"), std::nullopt);
    route.elsewhere = elsewhere;
    const auto lines = RouteLines(route);
    // Guards the unsigned subtractions below, which would wrap round on a shorter list. The
    // heading and one line for each of the two badges close the output.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "Requirements in other zones:");
    EXPECT_EQ(lines[lines.size() - 2], "  River Rat: 2 of 5 places here; 3 in Imperial City, Neutropolis");
}
