// The badge database converter on a small hand-made bundle: one row per
// distinct name, the shared display name, type words, descriptions (zone,
// acquisition, badge text, none), notes (required badges, location notes),
// plain text from markdown, the bundle errors it refuses, and the SQLite file
// it writes as the program reads it.
#include "BadgeTableWriter.h"
#include "BundleConversion.h"
#include "MarkdownText.h"

#include "badgedb/BadgeDatabase.h"
#include "host/EngineError.h"
#include "host/LinesPane.h"
#include "support/TestWorkspace.h"
#include "text/FileSystem.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <set>

using namespace hl;
using namespace hl::convert;
using V = std::vector<std::string>;

namespace {

Conversion ConvertFixture() { return ConvertBundleText(ReadWholeFile(HONORLEDGER_TEST_DATA "/badge-bundle.json")); }

struct RowText {
    std::string Badge, DisplayName, Type, Description, Notes, Alignment, Sex;
    bool operator==(const RowText&) const = default;
};

std::ostream& operator<<(std::ostream& os, const RowText& r)
{
    return os << "{" << r.Badge << " | " << r.DisplayName << " | " << r.Type << " | " << r.Description << " | "
              << r.Notes << " | " << r.Alignment << " | " << r.Sex << "}";
}

const BadgeTableRow& RowNamed(const Conversion& c, const std::string& badge)
{
    for (const auto& row : c.rows)
        if (row.Badge == badge)
            return row;
    throw std::runtime_error("no row " + badge);
}

} // namespace

TEST(BundleConversion, OneRowPerDistinctNameWithTheBadgesSharedColumns)
{
    const Conversion c = ConvertFixture();
    std::vector<RowText> rows;
    for (const auto& r : c.rows)
        rows.push_back({r.Badge, r.DisplayName, r.Type, r.Description, r.Notes, r.Alignment, r.Sex});

    const std::string lobbyist = "Lobbyist / Crooked Politician";
    const std::string lobbyistNotes = "On top of the casino, near Ms. Liberty; not inside.";
    const std::string defender = "Defender of Truth / Wiseguy / Wisegal / Rift Traveler";
    const std::vector<RowText> expected = {
        {"Lobbyist", lobbyist, "Exploration", "Bloody Bay", lobbyistNotes, "hero", ""},
        {"Crooked Politician", lobbyist, "Exploration", "Bloody Bay", lobbyistNotes, "villain", ""},
        // Zone of the first place of the location requirement; notes from the
        // location requirements when the badge has none of its own.
        {"Secret Spot", "Secret Spot", "Exploration", "Atlas Park", "Green Warehouse; Blue Pocket D Cave", "", ""},
        // No place at all: the zones that its requirements link to.
        {"Party Animal", "Party Animal", "Exploration", "Pocket D / Atlas Park", "", "", ""},
        // The hero name shown to both sexes is one row, for every hero.
        {"Defender of Truth", defender, "Achievement", "Reach level 30.", "Awarded at level 30.", "hero", ""},
        {"Wiseguy", defender, "Achievement", "Reach level 30.", "Awarded at level 30.", "villain", "M"},
        {"Wisegal", defender, "Achievement", "Reach level 30.", "Awarded at level 30.", "villain", "F"},
        {"Rift Traveler", defender, "Achievement", "Reach level 30.", "Awarded at level 30.", "praetorian", ""},
        // Required badges by their first name, each once, in requirement order;
        // the accolade's own notes text is no requirement list.
        {"Portal Jockey", "Portal Jockey", "Accolade",
         "Earn the Secret Spot badge and finish the Positron Task Force.", "Lobbyist/Defender of Truth", "", ""},
        // Neither acquisition nor badge text: no description.
        {"Blank Slate", "Blank Slate", "History", "", "", "", ""},
        // Name trimmed; the first badge text variant stands in for acquisition.
        {"Night Owl", "Night Owl", "Day Job", "You keep the-city safe at night.", "", "", ""},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(c.badgeCount, 7u);
}

TEST(BundleConversion, CoordinatesSetTitleIdsKeysAndCounts)
{
    const Conversion c = ConvertFixture();
    const auto& crooked = RowNamed(c, "Crooked Politician");
    ASSERT_TRUE(crooked.X && crooked.Y && crooked.Z);
    EXPECT_EQ(*crooked.X, 2265.0);
    EXPECT_EQ(*crooked.Y, 137.5);
    EXPECT_EQ(*crooked.Z, -832.0);
    EXPECT_EQ(crooked.BundleKey, "lobbyist");
    EXPECT_EQ(*RowNamed(c, "Secret Spot").X, -1.0);
    EXPECT_FALSE(RowNamed(c, "Party Animal").X.has_value());
    EXPECT_FALSE(RowNamed(c, "Wisegal").X.has_value());

    EXPECT_EQ(RowNamed(c, "Wisegal").SetTitleIds, "23 1671");
    EXPECT_EQ(RowNamed(c, "Blank Slate").SetTitleIds, "5");

    std::map<std::string, size_t> perType(c.badgesPerType.begin(), c.badgesPerType.end());
    EXPECT_EQ(c.badgesPerType.size(), 15u);
    EXPECT_EQ(perType["Exploration"], 3u);
    EXPECT_EQ(perType["Achievement"], 1u);
    EXPECT_EQ(perType["Day Job"], 1u);
    EXPECT_EQ(perType["Veteran"], 0u);

    // The one link that names nothing in the bundle keeps its label and is reported.
    EXPECT_EQ(c.warnings, V{"badge \"night-owl\": link to unknown zone://the-city"});
}

TEST(BundleConversion, TypeWordsAreTheProgramsFifteenWords)
{
    std::set<std::string> words;
    for (const auto& [type, word] : TypeWords()) {
        EXPECT_EQ(TypeWord(type), word);
        words.insert(word);
    }
    EXPECT_EQ(words, (std::set<std::string>{"Accolade", "Accomplishment", "Achievement", "Architect", "Consignment",
                                            "Day Job", "Defeat", "Event", "Exploration", "Gladiator", "History",
                                            "Invention", "Ouroboros", "PVP", "Veteran"}));
    EXPECT_EQ(TypeWord("day-job"), "Day Job");
    EXPECT_EQ(TypeWord("architect-entertainment"), "Architect");
    EXPECT_EQ(TypeWord("pvp"), "PVP");
    EXPECT_THROW(TypeWord("Exploration"), EngineError);
}

TEST(BundleConversion, RefusesBundlesThatBreakTheTablesRules)
{
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"badges": [)", "the bundle is no valid JSON"},
        {R"([])", "the bundle is not a JSON object"},
        {R"({"zones": []})", "the bundle has no list \"badges\""},
        {R"({"badges": [{"key": "a", "type": "raid", "name": "A"}]})", "badge \"a\": unknown badge type \"raid\""},
        {R"({"badges": [{"key": "a", "type": "event", "name": "  "}]})", "badge \"a\": the badge has no name"},
        {R"({"badges": [{"key": "a", "type": "event"}]})", "badge \"a\": the badge has no name"},
        {R"({"badges": [{"type": "event", "name": "A"}]})", "a badge has no key"},
        {R"({"badges": [{"key": "a", "type": "event", "name": "A"}, {"key": "a", "type": "event", "name": "B"}]})",
         "badge \"a\": the key is used by another badge too"},
        {R"({"badges": [{"key": "a", "type": "accolade", "name": "A",
             "requirements": [{"type": "badge", "badgeKey": "gone"}]}]})",
         "badge \"a\": requires the unknown badge \"gone\""},
        {R"({"badges": [{"key": "a", "type": "event", "name": "A", "setTitleId": [-3]}]})",
         "badge \"a\": set-title id -3 is not a whole number of 0 or more"},
        {R"({"badges": [{"key": "a", "type": "event", "name": 7}]})",
         "badge \"a\": field \"name\" is neither a text nor a list of variants"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.json);
        try {
            ConvertBundleText(tc.json);
            ADD_FAILURE() << "no error";
        } catch (const EngineError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(tc.message, 0), 0u) << e.what();
        }
    }
}

TEST(MarkdownText, PlainOneLineText)
{
    const LinkNamer namer = [](std::string_view scheme, std::string_view key) -> std::optional<std::string> {
        if (scheme == "zone" && key == "atlas-park")
            return "Atlas Park";
        return std::nullopt;
    };
    struct Case {
        const char* markdown;
        const char* plain;
    };
    const Case cases[] = {
        {"Visit [atlas-park](zone://atlas-park).", "Visit Atlas Park."},
        {"Unknown [galaxy-city](zone://galaxy-city) keeps its label", "Unknown galaxy-city keeps its label"},
        {"See [the wiki](https://example.org/a_b) now", "See the wiki now"},
        {"Two\n\nparagraphs\r\nand lines", "Two paragraphs and lines"},
        {"List:\n* one\n- two\n1. three", "List: one two 1. three"},
        {"Only **one** is needed", "Only one is needed"},
        {"  tabs\tand   runs  ", "tabs and runs"},
        {"[not a link] (really)", "[not a link] (really)"},
        {"[broken](zone://atlas-park", "[broken](zone://atlas-park"},
        {"*emphasis* stays", "*emphasis* stays"},
        {"", ""},
        {"Café – ünïcode", "Café – ünïcode"},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(PlainText(tc.markdown, namer), tc.plain) << tc.markdown;

    V unresolved;
    PlainText("[a](zone://atlas-park) [b](badge://b) [c](https://c)", namer,
              [&](std::string_view target) { unresolved.emplace_back(target); });
    EXPECT_EQ(unresolved, V{"badge://b"});
}

TEST(BadgeTableWriter, TheProgramReadsTheWrittenTable)
{
    test::TestWorkspace ws;
    ws.Write("default.sqlite", "an older file that is replaced whole");
    WriteBadgeTable("default.sqlite", ConvertFixture().rows);
    EXPECT_FALSE(ws.Exists("default.sqlite.part"));

    BadgeDatabase data;
    LinesPane pane;
    data.OpenDatabase();
    EXPECT_EQ(data.LookupDisplayName("Crooked Politician", pane), "Lobbyist / Crooked Politician");
    EXPECT_EQ(data.LookupDisplayName("Wisegal", pane), "Defender of Truth / Wiseguy / Wisegal / Rift Traveler");
    EXPECT_TRUE(pane.Lines().empty());
    // A badge with four names counts once.
    EXPECT_EQ(data.CountBadgesOfType("Achievement"), 1);
    EXPECT_EQ(data.CountBadgesOfType("Exploration"), 3);

    // Every column the program names, and the extras.
    data.badgeRows.SetStatement("select X, Y, Z, Description, Notes, SetTitleIds, Alignment, Sex, BundleKey"
                                " from badges where Badge = ?",
                                {"Wiseguy"});
    data.badgeRows.Open();
    ASSERT_EQ(data.badgeRows.RowCount(), 1u);
    EXPECT_EQ(data.badgeRows.FieldText("X"), "");
    EXPECT_EQ(data.badgeRows.FieldText("SetTitleIds"), "23 1671");
    EXPECT_EQ(data.badgeRows.FieldText("Sex"), "M");
    EXPECT_EQ(data.badgeRows.FieldText("BundleKey"), "defender-of-truth");

    // Indexes on Badge, DisplayName and Type.
    data.requirementRows.SetStatement("select group_concat(ii.name) as cols from sqlite_master m,"
                                " pragma_index_info(m.name) ii where m.type = 'index' and m.tbl_name = 'badges'"
                                " group by m.name order by cols");
    data.requirementRows.Open();
    V indexed;
    for (data.requirementRows.First(); !data.requirementRows.Eof(); data.requirementRows.Next())
        indexed.push_back(data.requirementRows.FieldText("cols"));
    EXPECT_EQ(indexed, (V{"Badge", "DisplayName", "Type"}));
    data.CloseDatabase();
}

TEST(BadgeTableWriter, AFailedWriteLeavesNothingBehind)
{
    test::TestWorkspace ws;
    ws.MakeDirectory("taken");
    ws.Write("taken/file", "x");
    // The target is a directory that is not empty: the rename fails.
    EXPECT_THROW(WriteBadgeTable("taken", ConvertFixture().rows), EngineError);
    EXPECT_FALSE(ws.Exists("taken.part"));
    EXPECT_EQ(ws.Read("taken/file"), "x");
    // A folder that does not exist: SQLite cannot create the file.
    EXPECT_THROW(WriteBadgeTable("missing/default.sqlite", ConvertFixture().rows), EngineError);
    EXPECT_FALSE(ws.Exists("missing"));
}
