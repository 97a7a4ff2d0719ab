// The checklist to carry: every zone worth a trip with its route, in plain
// text and as one page that fetches nothing and runs no script, names and
// texts escaped.
#include "places/Checklist.h"
#include "text/BadgeList.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace hl;

namespace {

// The height is fixed at 0, so a command built from one of these places has 0 as its middle
// number.
Place At(const std::string& zone, double x, double z, const std::string& kind = "badge", const std::string& text = "",
         const std::string& number = "")
{
    return {zone, Point{x, 0, z}, kind, text, number};
}

// Harbor has three stops with coordinates (Pier, Tower and Lore's plaque) and Hill has two. Lost
// names a zone but has no place, so it can only turn up among the unplaced. Lore names no zone of
// its own and belongs to both zones through its places.
PlaceCatalog Catalog()
{
    std::vector<PlacedBadge> badges;
    badges.push_back({"Pier", "Exploration", "Harbor", {At("Harbor", 0, 0, "badge", "", "4")}, {}});
    badges.push_back({"Tower", "Exploration", "Harbor", {At("Harbor", 100, 0)}, {}});
    badges.push_back({"Lost", "Exploration", "Harbor", {}, {}});
    badges.push_back({"A <b>&\"bold\"", "Exploration", "Hill", {At("Hill", 5, 5)}, {}});
    PlacedBadge lore{"Lore", "History", "", {At("Harbor", 50, 50, "plaque", "By the <crane>"), At("Hill", 0, 0, "pedestal")}, {}};
    badges.push_back(lore);
    return PlaceCatalog(badges);
}

// Counts matches that don't overlap, as the search resumes after the whole match. The part must
// not be empty, or the search would never move on.
size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

} // namespace

TEST(ChecklistTest, EveryZoneWorthATripWithItsRoute)
{
    const PlaceCatalog catalog = Catalog();
    struct Case {
        std::vector<std::string> held;
        std::vector<std::string> zones;   // most first
        size_t waypoints;                 // stops with coordinates over all zones
    };
    // With nothing held, Harbor gives 3 stops and Hill 2, hence 5. Holding "lore" takes one from
    // each, which leaves 3, and its small letter shows that case doesn't matter. Without Pier,
    // Tower and Lost, Harbor keeps only the plaque, so Hill's 2 stops put it first. With
    // everything held, no zone is left.
    const std::vector<Case> cases{
        {{}, {"Harbor", "Hill"}, 5},
        {{"lore"}, {"Harbor", "Hill"}, 3},
        {{"Pier", "Tower", "Lost"}, {"Hill", "Harbor"}, 3},
        {{"Pier", "Tower", "Lost", "Lore", "A <b>&\"bold\""}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.held));
        BadgeList held;
        held.Assign(c.held);
        const auto zones = BuildChecklist(catalog, held);
        std::vector<std::string> names;
        size_t waypoints = 0;
        for (const auto& z : zones) {
            names.push_back(z.trip.zone);
            waypoints += z.route.route.size();
            // Badges without coordinates count towards the total too: with nothing held, Harbor
            // has 3 stops on the route and Lost beside them, 4 in all.
            EXPECT_EQ(static_cast<int>(z.route.route.size() + z.route.unplaced.size()), z.trip.Total()) << z.trip.zone;
        }
        EXPECT_EQ(names, c.zones);

        const auto lines = ChecklistLines("Jo", "2026-12-18", zones);
        EXPECT_EQ(lines.front(), "Checklist for Jo, 2026-12-18: " + std::to_string(zones.size())
                                     + (zones.size() == 1 ? " zone" : " zones") + " worth a trip");
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("  /thumbtack ") != std::string::npos; }),
                  static_cast<long>(waypoints));

        const std::string html = ChecklistHtml("Jo & <Co>", "2026-12-18", zones);
        // Searching backwards from position 0 can only match at the very start, so this checks how
        // the page begins.
        EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
        EXPECT_NE(html.find("<h1>Checklist for Jo &amp; &lt;Co&gt;</h1>"), std::string::npos);
        EXPECT_NE(html.find("2026-12-18"), std::string::npos);
        EXPECT_NE(html.find("max-width:480px"), std::string::npos);
        EXPECT_NE(html.find("name=\"viewport\""), std::string::npos);
        EXPECT_EQ(Count(html, "<code>/thumbtack "), waypoints);
        EXPECT_EQ(Count(html, "<h2>"), zones.size());
        for (const char* never : {"<script", "http:", "https:", "src=", "@import", "url("})
            EXPECT_EQ(html.find(never), std::string::npos) << never;
        EXPECT_EQ(html.find("<crane>"), std::string::npos);
        // The page itself puts names in bold tags, so the search needs the characters after the
        // tag to catch an unescaped name.
        EXPECT_EQ(html.find("<b>&\""), std::string::npos);
    }
}

TEST(ChecklistTest, StopsCarryTheirMapNumberAndCommand)
{
    BadgeList held;
    // This leaves Pier, at the origin with map number 4, and Lost in Harbor.
    held.Assign({"Tower", "Lore"});
    const auto zones = BuildChecklist(Catalog(), held);
    ASSERT_FALSE(zones.empty());
    const std::string html = ChecklistHtml("Jo", "2026-12-18", zones);
    EXPECT_NE(html.find("<li><b>Pier</b> <span class=\"what\">badge, map <span class=\"map\">4</span></span><br>"
                        "<code>/thumbtack 0 0 0</code></li>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("Lost"), std::string::npos);   // without coordinates, still listed
    // A fraction keeps its decimals, while whole numbers are written without any.
    EXPECT_EQ(ThumbtackCommand(Point{-10.5, 2, 300}), "/thumbtack -10.5 2 300");
}
