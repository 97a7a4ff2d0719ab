// The badges a character is offered by its morality (the badge table's
// Moralities) and the badges its totals leave out (InTotals 0): in who needs
// a badge, who needs a zone, the zones worth a trip, the route and the
// roster's counts, all from the journal's morality of each character.
#include "badgedb/BadgeDatabase.h"
#include "journal/CharacterProfile.h"
#include "places/PlaceCatalog.h"
#include "places/ZoneStops.h"
#include "roster/BadgeCatalog.h"
#include "roster/BadgeReach.h"
#include "roster/Roster.h"
#include "roster/WhoNeeds.h"
#include "text/BadgeList.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <map>

using namespace hl;
using V = std::vector<std::string>;

namespace {

// Moralities are words separated by spaces. The BadgeReach rows built by hand and the Moralities
// column filled in SetUp use the same form.
constexpr const char* Heroic = "hero vigilante";
constexpr const char* Villainous = "villain rogue";
constexpr const char* Everyone = "hero vigilante villain rogue resistance loyalist";

TEST(BadgeReach, EarnableByMorality)
{
    // A row gives the badge's name, its type, the moralities that can earn it and whether the
    // totals count it.
    const BadgeReach reach({{"Hero Only", "Exploration", Heroic, true},
                            {"Villain Only", "Exploration", Villainous, true},
                            {"For All", "Exploration", Everyone, true},
                            // A name whose rows differ: earnable by the union.
                            {"Two Sides", "Accomplishment", "hero", true},
                            {"Two Sides", "Accomplishment", "villain", true}});
    struct Case {
        const char* badge;
        const char* morality;
        bool earnable;
    };
    // Two inputs lift the filter: an empty morality, which stands for one not known, and a badge
    // without a row. Moralities are matched word by word and not by side, so "Two Sides", open to
    // "hero" and "villain", stays closed to "vigilante".
    const Case cases[] = {
        {"Hero Only", "hero", true},         {"Hero Only", "vigilante", true},  {"Hero Only", "villain", false},
        {"Hero Only", "loyalist", false},    {"Hero Only", "", true},           {"Villain Only", "rogue", true},
        {"Villain Only", "hero", false},     {"Villain Only", "", true},        {"For All", "resistance", true},
        {"For All", "villain", true},        {"For All", "", true},             {"Two Sides", "villain", true},
        {"Two Sides", "vigilante", false},   {"Not In Table", "villain", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reach.Earnable(c.badge, c.morality), c.earnable) << c.badge << " / " << c.morality;
}

TEST(BadgeReach, TotalsLeaveOutWhatTheGameDoesNotCount)
{
    // "Hero Medal" has two identical rows, so a count by rows would give 3 where the expected
    // count by names is 2.
    const BadgeReach reach({{"Bug Hunter", "Accomplishment", Everyone, false},
                            {"Medal", "Accomplishment", Everyone, true},
                            {"Hero Medal", "Accomplishment", Heroic, true},
                            {"Hero Medal", "Accomplishment", Heroic, true}});
    EXPECT_FALSE(reach.Counted("Bug Hunter"));
    EXPECT_TRUE(reach.Counted("Medal"));
    // A badge without a row counts, just as Earnable lets it through.
    EXPECT_TRUE(reach.Counted("Not In Table"));
    EXPECT_EQ(reach.CountOfType("Accomplishment", ""), 2);   // Medal, Hero Medal once
    EXPECT_EQ(reach.CountOfType("Accomplishment", "hero"), 2);
    // Only Medal is left for a villain: Bug Hunter is out of the totals and Hero Medal is for
    // heroes.
    EXPECT_EQ(reach.CountOfType("Accomplishment", "villain"), 1);
    EXPECT_EQ(reach.CountOfType("Exploration", ""), 0);
}

// Three characters of one output directory: a hero, a villain and one whose
// morality is not known; badges of Atlas Park for heroes, for villains and
// for everyone, and one the totals leave out.
class MoralityFilterTest : public ::testing::Test {
protected:
    // The database has to be written before Exec can alter it, and the tests build their roster
    // and catalogues only after SetUp, so they read the finished tables.
    void SetUp() override
    {
        ws.WriteBadgeDatabase({
            {"HeroPeak", "Hero Peak", "Exploration", "Atlas Park", "On the roof"},
            {"VillainVale", "Villain Vale", "Exploration", "Atlas Park", "By the bridge"},
            {"Ridge", "Ridge", "Exploration", "Atlas Park", "Up high"},
            {"Lore", "Lore", "History", "Read the plaque.", "Atlas Park (1, 2, 3): On a wall."},
            {"BugHunter", "Bug Hunter", "Accomplishment", "Report a bug", ""},
            {"Medal", "Medal", "Accomplishment", "Do it", ""},
        });
        ws.WritePlaces({
            {"HeroPeak", "Atlas Park", std::array<double, 3>{0, 0, 0}},
            {"VillainVale", "Atlas Park", std::array<double, 3>{10, 0, 0}},
            {"Ridge", "Atlas Park", std::array<double, 3>{20, 0, 0}},
            {"Lore", "Atlas Park", std::array<double, 3>{30, 0, 0}, "plaque", "On a wall"},
        });
        // The order of the updates matters: the first opens all badges to everyone, and the next
        // two narrow single ones. Run last, the first would undo them. The rows are picked by the
        // Badge column, "HeroPeak", and not by the display name, "Hero Peak".
        Exec("alter table badges add column Moralities text not null default '';"
             "alter table badges add column InTotals integer not null default 1;"
             "update badges set Moralities = '" + std::string(Everyone) + "';"
             "update badges set Moralities = '" + std::string(Heroic) + "' where Badge in ('HeroPeak', 'Lore');"
             "update badges set Moralities = '" + std::string(Villainous) + "' where Badge = 'VillainVale';"
             "update badges set InTotals = 0 where Badge = 'BugHunter';");
        // The three lists are identical, so differences between the characters' results come from
        // morality alone.
        for (const char* name : {"Hera", "Villa", "Nemo"})
            ws.Write(std::string("out/") + name + ".txt", "Bug Hunter\r\nMedal\r\n");
        // Only Hera and Villa get a profile. Nemo has none, and that is what leaves its morality
        // empty.
        SaveCharacterProfile(ws.Path("out"), ws.Path("out/Hera.txt"), {"hero", "", "", ""}, nullptr);
        SaveCharacterProfile(ws.Path("out"), ws.Path("out/Villa.txt"), {"villain", "", "", ""}, nullptr);
    }

    // The result is void because gtest's ASSERT macros return from the function they stand in.
    void Exec(const std::string& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(ws.Path("default.sqlite").c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        // The message is copied before sqlite3_free releases it, and the database is closed before
        // the result is asserted, since a failing ASSERT returns at once.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    // Answers refer to characters by their index in roster.rows. Turning the indexes into names
    // keeps the expectations free of row positions.
    V Names(const Roster& roster, const std::vector<size_t>& rows)
    {
        V names;
        for (size_t row : rows)
            names.push_back(roster.rows[row].name);
        return names;
    }

    // The reference points into the roster passed in, so that roster must outlive its use; do not
    // pass a temporary.
    const RosterRow& Row(const Roster& roster, const std::string& name)
    {
        const auto row = std::find_if(roster.rows.begin(), roster.rows.end(),
                                      [&](const RosterRow& r) { return r.name == name; });
        EXPECT_NE(row, roster.rows.end()) << name;
        return *row;
    }

    // Members are destroyed in reverse order, so the database object goes before the workspace
    // that holds its files.
    test::TestWorkspace ws;
    BadgeDatabase data;
};

} // namespace

TEST_F(MoralityFilterTest, WhoNeedsABadge)
{
    const Roster roster = BuildRoster(data, ws.Path("out"));
    const BadgeCatalog catalog(data);
    EXPECT_EQ(Row(roster, "Villa").morality, "villain");
    EXPECT_EQ(Row(roster, "Nemo").morality, "");
    struct Case {
        const char* badge;
        V lack;
    };
    // The names are expected in alphabetical order, Hera, Nemo, Villa, though SetUp wrote the
    // files in another order.
    const Case cases[] = {
        {"Hero Peak", {"Hera", "Nemo"}},            // hero only
        {"Villain Vale", {"Nemo", "Villa"}},        // villain only
        {"Ridge", {"Hera", "Nemo", "Villa"}},       // everyone
    };
    for (const Case& c : cases) {
        const auto answers = WhoNeedsBadge(roster, catalog, c.badge);
        // This must be an ASSERT, because the next lines read answers[0].
        ASSERT_EQ(answers.size(), 1u) << c.badge;
        EXPECT_EQ(Names(roster, answers[0].lack), c.lack) << c.badge;
        EXPECT_TRUE(answers[0].have.empty()) << c.badge;
    }
    // A badge held is held, whoever can earn it.
    const auto bug = WhoNeedsBadge(roster, catalog, "Bug Hunter");
    // Bug Hunter is left out of the totals, yet it can still be asked for and its holders are
    // listed.
    ASSERT_EQ(bug.size(), 1u);
    EXPECT_EQ(Names(roster, bug[0].have), (V{"Hera", "Nemo", "Villa"}));
}

TEST_F(MoralityFilterTest, WhoNeedsAZone)
{
    const Roster roster = BuildRoster(data, ws.Path("out"));
    const BadgeCatalog catalog(data);
    const ZoneNeeds answer = WhoNeedsZone(roster, catalog, "Atlas Park");
    // Collecting by name makes the check independent of the order of the characters, while the
    // order of the badges within one character is still compared.
    std::map<std::string, V> lacking;
    for (const auto& character : answer.characters)
        for (const auto& badge : character.lacking)
            lacking[roster.rows[character.row].name].push_back(badge.displayName);
    EXPECT_EQ(lacking["Hera"], (V{"Hero Peak", "Ridge", "Lore"}));
    // Villa lacks neither Hero Peak nor Lore, because both are for heroes and vigilantes only.
    EXPECT_EQ(lacking["Villa"], (V{"Villain Vale", "Ridge"}));
    EXPECT_EQ(lacking["Nemo"], (V{"Hero Peak", "Villain Vale", "Ridge", "Lore"}));
}

TEST_F(MoralityFilterTest, ZonesAndRoute)
{
    const PlaceCatalog places(data);
    const BadgeReach reach(data);
    BadgeList held;
    // These are the two badges that SetUp gives the characters, so no place is held yet.
    held.Assign({"Bug Hunter", "Medal"});
    struct Case {
        const char* morality;
        int exploration;
        int plaques;
        V stops;
    };
    // With the morality not known, the three exploration badges and the plaque are offered. A
    // villain loses Hero Peak and the only plaque, so the counts fall from 3 and 1 to 2 and 0. The
    // stops are expected by rising x, from 0 to 30.
    const Case cases[] = {
        {"hero", 2, 1, {"Hero Peak", "Ridge", "Lore"}},
        {"vigilante", 2, 1, {"Hero Peak", "Ridge", "Lore"}},
        {"villain", 2, 0, {"Villain Vale", "Ridge"}},
        {"", 3, 1, {"Hero Peak", "Villain Vale", "Ridge", "Lore"}},
    };
    for (const Case& c : cases) {
        // Morality is applied here, once. ZonesWorthATrip and ZoneStops get the narrowed catalogue
        // and take no morality themselves.
        const PlaceCatalog earnable = places.EarnableBy(reach, c.morality);
        const auto zones = ZonesWorthATrip(earnable, held);
        ASSERT_EQ(zones.size(), 1u) << c.morality;
        EXPECT_EQ(zones[0].exploration, c.exploration) << c.morality;
        EXPECT_EQ(zones[0].plaques, c.plaques) << c.morality;
        V stops;
        for (const Stop& stop : ZoneStops(earnable, held, "Atlas Park"))
            stops.push_back(stop.name);
        EXPECT_EQ(stops, c.stops) << c.morality;
        // The zones stay known whatever is offered.
        EXPECT_EQ(earnable.ZoneNamed("atlas park"), "Atlas Park");
    }
}

TEST_F(MoralityFilterTest, RosterCountsLeaveOutUncountedAndUnearnableBadges)
{
    const Roster roster = BuildRoster(data, ws.Path("out"));
    // The position of a type in RosterTypes is also its index in a row's counts, in databaseCounts
    // and in the calls of TypeCount and Share.
    const size_t accomplishment =
        static_cast<size_t>(std::find(RosterTypes.begin(), RosterTypes.end(), std::string("Accomplishment"))
                            - RosterTypes.begin());
    const size_t exploration =
        static_cast<size_t>(std::find(RosterTypes.begin(), RosterTypes.end(), std::string("Exploration"))
                            - RosterTypes.begin());
    for (const char* name : {"Hera", "Villa", "Nemo"}) {
        const RosterRow& row = Row(roster, name);
        EXPECT_EQ(row.total, 1) << name;   // Medal; Bug Hunter is not counted
        EXPECT_EQ(row.counts[accomplishment], 1) << name;
        // Leaving a badge out of the totals does not make it unknown: Bug Hunter has a row, so it
        // is not reported here.
        EXPECT_EQ(row.unknown, 0) << name;
    }
    EXPECT_EQ(roster.databaseCounts[accomplishment], 1);
    // databaseCounts ignores morality and has the three exploration badges. TypeCount narrows that
    // to what the row's character can earn: Hero Peak and Ridge for Hera, Villain Vale and Ridge
    // for Villa, all three for Nemo.
    EXPECT_EQ(roster.databaseCounts[exploration], 3);
    EXPECT_EQ(roster.TypeCount(Row(roster, "Hera"), exploration), 2);
    EXPECT_EQ(roster.TypeCount(Row(roster, "Villa"), exploration), 2);
    EXPECT_EQ(roster.TypeCount(Row(roster, "Nemo"), exploration), 3);
    // Villa holds Medal, the one accomplishment that counts, so the share is 1 of 1. Bug Hunter is
    // missing from both sides of the division; counted among the held badges alone, it would give
    // 200.
    EXPECT_DOUBLE_EQ(*roster.Share(Row(roster, "Villa"), accomplishment), 100.0);
}

TEST_F(MoralityFilterTest, AVillainsHeldHeroBadgeIsNotCounted)
{
    // Only the badge list is replaced. The profile saved in SetUp still makes Villa a villain, and
    // the list must be written before BuildRoster reads it.
    ws.Write("out/Villa.txt", "Hero Peak\r\nRidge\r\n");
    const Roster roster = BuildRoster(data, ws.Path("out"));
    const RosterRow& villa = Row(roster, "Villa");
    EXPECT_EQ(villa.total, 1);   // Ridge
    // The filter acts on the counts alone, and the held badge stays in the roster's data.
    EXPECT_TRUE(roster.Holds(villa, "Hero Peak"));
}
