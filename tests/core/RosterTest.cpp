// The roster over every badge list of the output directory, the "who needs"
// answers for a badge (by key, display name or one alternate name) and for a
// zone, and tables as CSV.
#include "badgedb/BadgeDatabase.h"
#include "roster/BadgeCatalog.h"
#include "roster/Roster.h"
#include "roster/RosterTables.h"
#include "roster/WhoNeeds.h"
#include "text/Csv.h"
#include "support/PlatformFiles.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

using namespace hl;
using V = std::vector<std::string>;

namespace {

// Gives a type's position in RosterTypes, the index shared by counts, databaseCounts and Share. A
// type missing from the list gives RosterTypes.size(), one past the last slot, so a result used as
// an array index needs a listed type.
size_t TypeIndex(const std::string& type)
{
    return static_cast<size_t>(std::find(RosterTypes.begin(), RosterTypes.end(), type) - RosterTypes.begin());
}

// Each test gets its own workspace with a small database and five files under "out", then builds
// its Roster and BadgeCatalog from them. The expected numbers in the tests all trace back to
// SetUp, so a badge or list entry changed there shifts several tests at once.
class RosterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each row is key, display name, type, text and notes. Exploration rows hold their zone in
        // the text and the spot in the notes, while History rows name their zones in the notes.
        // "Lobbyist" and "CrookedPolitician" are two keys under one display name, and "odd" has a
        // type that RosterTypes lacks.
        ws.WriteBadgeDatabase({
            {"alpha", "Alpha", "History", "Read the plaques in Atlas Park.",
             "Atlas Park (1, 2, 3): On a wall. Kings Row (4, 5, 6): By the door."},
            {"peak", "Peak", "Exploration", "Atlas Park", "On the roof"},
            {"vale", "Vale", "Exploration", "Atlas Park", "By the bridge"},
            {"ridge", "Ridge", "Exploration", "Kings Row", "Up high"},
            {"Lobbyist", "Lobbyist / Crooked Politician", "Accomplishment", "Talk", ""},
            {"CrookedPolitician", "Lobbyist / Crooked Politician", "Accomplishment", "Talk", ""},
            {"old", "Old Timer", "Veteran", "Years", ""},
            {"odd", "Odd One", "Costume", "not a type of the list", ""},
        });
        ws.MakeDirectory("out/sub");
        // Case-blind repeats count once (the first one), unknown entries
        // apart, blank, "." and "Reject " entries nowhere.
        ws.Write("out/Alice.txt", "Peak\r\nAlpha\r\nALPHA\r\nMystery\r\n\r\n.\r\nReject Foo\r\n"
                                  "Lobbyist / Crooked Politician\r\nOld Timer\r\nOdd One\r\n");
        ws.Write("out/sub/Bob.txt", "Vale\nRidge\npeak\n");   // "peak": held, but unknown to the exact lookup
        ws.Write("out/Main.TXT", "Vale\r\n");
        ws.Write("out/notes.bak", "Peak\r\n");
        // Dan's list exists but cannot be opened, so the roster must still report him, as a row
        // with an error.
        unreadable.emplace(ws.Path("out/Dan.txt"));
    }

    // Rows are looked up by name so that no test depends on their order. The pointers lead into
    // roster.rows, so the roster must outlive the map and stay unchanged. Two rows of one name
    // would collapse into the later one.
    std::map<std::string, const RosterRow*> ByName(const Roster& roster)
    {
        std::map<std::string, const RosterRow*> rows;
        for (const auto& row : roster.rows)
            rows[row.name] = &row;
        return rows;
    }

    // Declared first and so destroyed last: the unopenable file is let go before the workspace
    // that holds it.
    test::TestWorkspace ws;
    std::optional<test::UnopenableFile> unreadable;
    // Constructed before SetUp writes the database, so the tests count on it reading the badges
    // later than its construction.
    BadgeDatabase data;
};

} // namespace

TEST_F(RosterTest, CountsEveryListTheSelectorOffers)
{
    const Roster roster = BuildRoster(data, ws.Path("out"));
    auto rows = ByName(roster);
    // A fatal check, because the lookups with at() below would throw on a missing name.
    ASSERT_EQ(rows.size(), 4u);   // Alice, Bob (in sub), Main (.TXT), Dan (unreadable); not notes.bak

    const RosterRow& alice = *rows.at("Alice");
    EXPECT_TRUE(alice.Readable());
    EXPECT_EQ(alice.total, 5);    // Peak, Alpha, Lobbyist, Old Timer, Odd One
    EXPECT_EQ(alice.unknown, 1);  // Mystery
    // Starts at zero and is compared whole, so a badge counted under a wrong type fails too. The
    // four ones against a total of 5 show that Odd One, whose type is not listed, adds to the
    // total only.
    std::array<int, RosterTypes.size()> aliceCounts{};
    aliceCounts[TypeIndex("Exploration")] = 1;
    aliceCounts[TypeIndex("History")] = 1;
    aliceCounts[TypeIndex("Accomplishment")] = 1;
    aliceCounts[TypeIndex("Veteran")] = 1;
    EXPECT_EQ(alice.counts, aliceCounts);
    EXPECT_TRUE(alice.lastChanged.has_value());

    const RosterRow& bob = *rows.at("Bob");
    // Vale and Ridge match exactly. "peak" differs from "Peak" in case, so it goes to unknown and
    // not to the total.
    EXPECT_EQ(bob.total, 2);
    EXPECT_EQ(bob.unknown, 1);
    EXPECT_EQ(bob.counts[TypeIndex("Exploration")], 2);
    EXPECT_EQ(bob.path, test::Native(ws.Path("out") + "/sub/Bob.txt"));

    EXPECT_EQ(rows.at("Main")->total, 1);

    const RosterRow& dan = *rows.at("Dan");
    EXPECT_FALSE(dan.Readable());
    EXPECT_NE(dan.error.find("Dan.txt"), std::string::npos) << dan.error;
    EXPECT_EQ(dan.total, 0);

    // Distinct display names per type in the database, and the shares.
    EXPECT_EQ(roster.databaseCounts[TypeIndex("Exploration")], 3);
    // Two keys share the one display name, so they count as a single Accomplishment.
    EXPECT_EQ(roster.databaseCounts[TypeIndex("Accomplishment")], 1);
    // Bob holds 2 of the 3 Exploration badges: 100 * 2 / 3 percent.
    EXPECT_DOUBLE_EQ(*roster.Share(bob, TypeIndex("Exploration")), 200.0 / 3);
    // The database has no Gladiator badge, so there is nothing to take a share of and the result
    // is empty, not zero.
    EXPECT_FALSE(roster.Share(bob, TypeIndex("Gladiator")).has_value());
}

TEST_F(RosterTest, NoDirectoryGivesNoRows)
{
    // An empty path and a directory that does not exist both give an empty roster, not an
    // exception.
    EXPECT_TRUE(BuildRoster(data, "").rows.empty());
    EXPECT_TRUE(BuildRoster(data, ws.Path("nowhere")).rows.empty());
}

TEST_F(RosterTest, WhoNeedsABadgeByKeyDisplayNameOrOneAlternateName)
{
    const Roster roster = BuildRoster(data, ws.Path("out"));
    const BadgeCatalog catalog(data);
    // In turn a key in other letter case, the whole display name, an alternate name, and
    // "Lobbyist", which is both a key and an alternate name. Each must give one answer, although
    // two database rows stand behind it.
    for (const std::string name : {"crookedpolitician", "LOBBYIST / crooked politician", "crooked politician",
                                   "Lobbyist"}) {
        const auto answers = WhoNeedsBadge(roster, catalog, name);
        ASSERT_EQ(answers.size(), 1u) << name;
        EXPECT_EQ(answers[0].displayName, "Lobbyist / Crooked Politician");
        // Answers hold indices into roster.rows. They are turned into names and sorted, so the
        // order of the rows does not matter here.
        auto names = [&](const std::vector<size_t>& rows) {
            V found;
            for (size_t row : rows)
                found.push_back(roster.rows[row].name);
            std::sort(found.begin(), found.end());
            return found;
        };
        EXPECT_EQ(names(answers[0].have), V{"Alice"}) << name;
        EXPECT_EQ(names(answers[0].lack), (V{"Bob", "Main"})) << name;
        // Nothing is known of what Dan holds, so he must not appear among those who lack the
        // badge.
        EXPECT_EQ(names(answers[0].unreadable), V{"Dan"}) << name;
    }
    // A held entry counts whatever its letter case, as the listings count it.
    const auto peak = WhoNeedsBadge(roster, catalog, "Peak");
    ASSERT_EQ(peak.size(), 1u);
    EXPECT_EQ(peak[0].have.size(), 2u);   // Alice "Peak", Bob "peak"

    // A name must match whole: neither a cut-off name nor one word of an alternate name finds a
    // badge. Near misses are left to the Closest functions, which ignore case and answer in the
    // catalog's own spelling.
    EXPECT_TRUE(WhoNeedsBadge(roster, catalog, "Lobbyis").empty());
    EXPECT_TRUE(WhoNeedsBadge(roster, catalog, "Crooked").empty());
    EXPECT_EQ(catalog.ClosestBadgeNames("Lobbyis", 1), V{"Lobbyist"});
    EXPECT_EQ(catalog.ClosestBadgeNames("CROOKED POLITICAN", 1), V{"Crooked Politician"});
    EXPECT_EQ(catalog.ClosestZones("atlas prk", 1), V{"Atlas Park"});
}

TEST_F(RosterTest, WhoNeedsAZoneListsItsMissingExplorationAndHistoryBadges)
{
    const Roster roster = BuildRoster(data, ws.Path("out"));
    const BadgeCatalog catalog(data);
    // An empty zone name in the answer marks a zone that was not found.
    EXPECT_TRUE(WhoNeedsZone(roster, catalog, "Atlantis").zone.empty());

    const ZoneNeeds answer = WhoNeedsZone(roster, catalog, "atlas PARK");
    EXPECT_EQ(answer.zone, "Atlas Park");
    // Lines are kept in the order given, so the comparisons below check the order as well.
    std::map<std::string, V> lacking;
    for (const auto& character : answer.characters)
        for (const auto& badge : character.lacking)
            lacking[roster.rows[character.row].name].push_back(badge.line);
    EXPECT_EQ(lacking["Alice"], V{"  Vale\t\tBy the bridge"});
    // Only Alpha is left for Bob: his "peak" counts as held here, although the roster counted it
    // as unknown.
    EXPECT_EQ(lacking["Bob"], (V{"  Alpha\t\tRead the plaques in Atlas Park."}));
    // Peak comes before Alpha although Alpha is the first database row: Exploration badges are
    // listed ahead of History ones. An Exploration line shows the badge's notes, a History line
    // its text.
    EXPECT_EQ(lacking["Main"], (V{"  Peak\t\tOn the roof", "  Alpha\t\tRead the plaques in Atlas Park."}));
    ASSERT_EQ(answer.unreadable.size(), 1u);
    EXPECT_EQ(roster.rows[answer.unreadable[0]].name, "Dan");

    // Kings Row: Alpha's plaque stands there too, not in the middle of a sentence.
    const ZoneNeeds kings = WhoNeedsZone(roster, catalog, "Kings Row");
    std::map<std::string, V> kingsLacking;
    for (const auto& character : kings.characters)
        for (const auto& badge : character.lacking)
            kingsLacking[roster.rows[character.row].name].push_back(badge.displayName);
    EXPECT_EQ(kingsLacking["Bob"], V{"Alpha"});   // Ridge is held
    EXPECT_EQ(kingsLacking["Alice"], V{"Ridge"});
}

TEST_F(RosterTest, CompletionMarksZonesAndBadgesZonesFirst)
{
    // The order is part of the check: zones, then badges in database order. A joint name is
    // offered once, followed by its alternates, although two rows carry it.
    BadgeCatalog catalog(data);
    std::vector<std::pair<std::string, bool>> got;
    for (const auto& entry : catalog.CompletionEntries())
        got.emplace_back(entry.name, entry.zone);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"Atlas Park", true},
        {"Kings Row", true},
        {"Alpha", false},
        {"Peak", false},
        {"Vale", false},
        {"Ridge", false},
        {"Lobbyist / Crooked Politician", false},
        {"Lobbyist", false},
        {"Crooked Politician", false},
        {"Old Timer", false},
        {"Odd One", false},
    };
    EXPECT_EQ(got, expected);
}

TEST(NotesPlaceInZone, NeedsTheZoneAtASentenceStartBeforeItsCoordinates)
{
    // A zone counts at the start of the notes or after a full stop, with its coordinates next. In
    // "Echo: Galaxy City (1, 2, 3)" the zone is therefore the whole "Echo: Galaxy City", not the
    // "Galaxy City" inside it.
    const std::tuple<std::string, std::string, bool> cases[] = {
        {"Atlas Park (1, 2, 3): here.", "Atlas Park", true},
        {"Kings Row (1, 2): a. Atlas Park (4, 5): b.", "Atlas Park", true},
        {"Echo: Galaxy City (1, 2, 3): there.", "Galaxy City", false},
        {"Echo: Galaxy City (1, 2, 3): there.", "Echo: Galaxy City", true},
        {"Near Atlas Park, by the hall.", "Atlas Park", false},
        {"", "Atlas Park", false},
    };
    for (const auto& [notes, zone, expected] : cases)
        EXPECT_EQ(NotesPlaceInZone(notes, zone), expected) << notes << " / " << zone;
}

// The joint is a slash with a blank on each side. "AC/DC" has none and comes back as a list of one
// name.
TEST(AlternateNames, SplitAtTheJointOnly)
{
    EXPECT_EQ(AlternateNames("Lobbyist / Crooked Politician"), (V{"Lobbyist", "Crooked Politician"}));
    EXPECT_EQ(AlternateNames("A / B / C"), (V{"A", "B", "C"}));
    EXPECT_EQ(AlternateNames("AC/DC"), V{"AC/DC"});
}

TEST(Csv, QuotesOnlyWhatNeedsIt)
{
    // A comma, a double quote or a line break brings quotes, and inner quotes are doubled. Outer
    // blanks, empty fields and non-ASCII letters stay as they are.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"", ""},
        {" blanks kept ", " blanks kept "},
        {"Smith, Jr.", "\"Smith, Jr.\""},
        {"The \"Ace\"", "\"The \"\"Ace\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"lone\nLF", "\"lone\nLF\""},
        {"Zoë", "Zoë"},
    };
    for (const auto& [field, expected] : cases)
        EXPECT_EQ(CsvField(field), expected) << field;
    // Every record ends in CR LF, the last one too, and an empty first field leaves just its
    // comma.
    EXPECT_EQ(CsvText({{"a", "b"}, {{"1", "x,y"}, {"", "2"}}}), "a,b\r\n1,\"x,y\"\r\n,2\r\n");
}

TEST_F(RosterTest, CsvFilesAreWrittenWholeBesideNothingElse)
{
    const Roster roster = BuildRoster(data, ws.Path("out"));
    WriteCsvFile(ws.Path("roster.csv"), RosterTable(roster));
    const std::string text = ws.Read("roster.csv");
    EXPECT_TRUE(text.starts_with("Character,Total,Accolade,"));
    // The leading line break ties the match to the start of a row. After the total of 5 come the
    // counts per type, in the order of RosterTypes.
    EXPECT_NE(text.find("\r\nAlice,5,0,1,0,0,0,0,0,1,0,0,1,0,0,0,1,"), std::string::npos) << text;
    // The unreadable list is a row with its problem, its counts left empty.
    EXPECT_NE(text.find("\r\nDan,,,"), std::string::npos);
    // The iterator does not descend, so "out" counts as one entry and a leftover temporary file
    // would be a fourth.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(ws.Root()))
        ++files;
    EXPECT_EQ(files, 3u);   // default.sqlite, out, roster.csv: no temporary file left
}
