// The badge database converter on small hand-made bundles: one row per
// distinct name, the shared display name, type words, descriptions (zone,
// acquisition, plaques to read, requirements to meet, badge text, none),
// notes (required badges, location notes, places of plaques), Exploration
// rows grouped by zone, mended texts (printed objects, doubled words), plain
// text from markdown, the bundle errors it refuses, and the SQLite file it
// writes as the program reads it.
#include "BadgeTableWriter.h"
#include "BundleConversion.h"
#include "MarkdownText.h"
#include "TextRepairs.h"
#include "ZoneOrder.h"

#include "badgedb/BadgeDatabase.h"
#include "host/EngineError.h"
#include "host/LinesPane.h"
#include "support/TestWorkspace.h"
#include "text/FileSystem.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

using namespace hl;
using namespace hl::convert;
using V = std::vector<std::string>;

namespace {

Conversion ConvertFixture() { return ConvertBundleText(ReadWholeFile(HONORLEDGER_TEST_DATA "/badge-bundle.json")); }
Conversion ConvertHowToFixture()
{
    return ConvertBundleText(ReadWholeFile(HONORLEDGER_TEST_DATA "/badge-bundle-howto.json"));
}

struct RowText {
    std::string Badge, DisplayName, Type, Description, Notes, Alignment, Sex;
    bool operator==(const RowText&) const = default;
};

std::ostream& operator<<(std::ostream& os, const RowText& r)
{
    return os << "{" << r.Badge << " | " << r.DisplayName << " | " << r.Type << " | " << r.Description << " | "
              << r.Notes << " | " << r.Alignment << " | " << r.Sex << "}";
}

std::vector<RowText> RowTexts(const Conversion& c)
{
    std::vector<RowText> rows;
    for (const auto& r : c.rows)
        rows.push_back({r.Badge, r.DisplayName, r.Type, r.Description, r.Notes, r.Alignment, r.Sex});
    return rows;
}

struct Figures {
    std::string type;
    size_t badges, withHowTo, withPlace;
    bool operator==(const Figures&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Figures& f)
{
    return os << f.type << " " << f.badges << " " << f.withHowTo << " " << f.withPlace;
}

// The figures of the types that have badges.
std::vector<Figures> FiguresOf(const Conversion& c)
{
    std::vector<Figures> figures;
    for (const auto& f : c.figuresPerType)
        if (f.badges > 0)
            figures.push_back({f.type, f.badges, f.withHowTo, f.withPlace});
    return figures;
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
    const std::vector<RowText> rows = RowTexts(c);

    const std::string lobbyist = "Lobbyist / Crooked Politician";
    const std::string lobbyistNotes = "On top of the casino, near Ms. Liberty; not inside.";
    const std::string defender = "Defender of Truth / Wiseguy / Wisegal / Rift Traveler";
    const std::vector<RowText> expected = {
        // Exploration rows by zone: Atlas Park, Bloody Bay, Pocket D / Atlas Park.
        // Zone of the first place of the location requirement; notes from the
        // location requirements when the badge has none of its own.
        {"Secret Spot", "Secret Spot", "Exploration", "Atlas Park", "Green Warehouse; Blue Pocket D Cave", "", ""},
        {"Lobbyist", lobbyist, "Exploration", "Bloody Bay", lobbyistNotes, "hero", ""},
        {"Crooked Politician", lobbyist, "Exploration", "Bloody Bay", lobbyistNotes, "villain", ""},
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
        // No plaques, neither acquisition nor badge text: no description.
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

    // The one link that names nothing in the bundle keeps its label and is
    // reported, and so are the History badge without plaques and the place
    // without a zone, which the places table leaves out.
    EXPECT_EQ(c.warnings, (V{"badge \"secret-spot\": a place without a zone is left out of the places",
                             "badge \"blank-slate\": History badge without plaques",
                             "badge \"night-owl\": link to unknown zone://the-city"}));
}

TEST(BundleConversion, HowToTextsPlacesAndMendedTexts)
{
    const Conversion c = ConvertHowToFixture();
    const std::string pupilNotes = "Atlas Park (128, 16.5, -40): Located by the Atlas Park fountain."
                                   " The Hollows (-7, 0, 2): On The Hollows gate. The Hollows.";
    const std::vector<RowText> expected = {
        // Grouped by zone, zones as in an index: "The Hollows" among the H's,
        // after "Hollow Peak"; one zone's badges in bundle order.
        {"Statue", "Statue", "Exploration", "Atlas Park", "", "", ""},
        {"Bay Watch", "Bay Watch", "Exploration", "Bloody Bay", "", "", ""},
        {"Peak", "Peak", "Exploration", "Hollow Peak", "", "", ""},
        {"Digger", "Digger", "Exploration", "The Hollows", "Located in The Digs neighborhood, in the pit.", "", ""},
        {"Well", "Well", "Exploration", "The Hollows", "", "", ""},
        // History: the plaques to read by zone, and the place of each plaque.
        {"Pupil", "Pupil", "History", "Read the 3 plaques: 1 in Atlas Park and 2 in The Hollows.", pupilNotes, "", ""},
        {"One Plaque", "One Plaque", "History", "Read the plaque in an unnamed zone.", "Unnamed zone (5, 6, 7).", "",
         ""},
        // Accolades without a text for it: what their requirements ask; the
        // notes keep the required badges.
        {"Portal Jockey", "Portal Jockey", "Accolade",
         "Earn the Digger and Statue badges and complete the story arcs \"Killer Instinct\" and \"Armor Wars\","
         " the Positron Task Force and the Mortimer Kal Strike Force.",
         "Digger/Statue", "", ""},
        {"Many", "Many", "Accolade", "Earn the 4 badges it requires.", "Digger/Bay Watch/Peak/Statue", "", ""},
        // The package's own how-to text wins over the requirements.
        {"Told", "Told", "Accolade", "Visit The Hollows twice.", "Well", "", ""},
        // Nothing to tell: the badge text.
        {"Quiet", "Quiet", "Accolade", "Nothing to do.", "", "", ""},
        // A printed object: the one bundle entry the badge links to names it...
        {"Complicated", "Complicated", "Accomplishment",
         "Complete the \"Take out Frostfire\" mission of the Flux the Outcast story arc.", "", "", ""},
        // ...and with two such links its phrase goes.
        {"Ripple Raider", "Ripple Raider", "Achievement", "Win in the Strike Force.", "Two links, goes.", "", ""},
    };
    EXPECT_EQ(RowTexts(c), expected);

    EXPECT_EQ(FiguresOf(c), (std::vector<Figures>{{"Exploration", 5, 1, 5},
                                                  {"History", 2, 2, 1},
                                                  {"Accomplishment", 1, 1, 0},
                                                  {"Achievement", 1, 1, 0},
                                                  {"Accolade", 4, 3, 1}}));
    ASSERT_EQ(c.badgesPerType.size(), c.figuresPerType.size());
    for (size_t i = 0; i < c.badgesPerType.size(); ++i) {
        EXPECT_EQ(c.badgesPerType[i].first, c.figuresPerType[i].type);
        EXPECT_EQ(c.badgesPerType[i].second, c.figuresPerType[i].badges);
    }
    for (const auto& row : c.rows)
        for (const std::string* text : {&row.Badge, &row.DisplayName, &row.Description, &row.Notes})
            EXPECT_EQ(text->find("[object"), std::string::npos) << *text;
    EXPECT_EQ(c.warnings.size(), 3u);   // the three printed objects
}

TEST(BundleConversion, NeverWritesAPrintedObject)
{
    // A printed object in a name cannot be mended: the bundle is refused.
    EXPECT_THROW(ConvertBundleText(R"({"badges": [{"key": "a", "type": "event", "name": "[object Object]"}]})"),
                 EngineError);
    // An object where text was expected is refused, never written as text.
    EXPECT_THROW(ConvertBundleText(
                     R"({"badges": [{"key": "a", "type": "event", "name": "A", "acquisition": {"key": "x"}}]})"),
                 EngineError);
    // Every text field: badge text, notes, acquisition, plaque notes.
    const Conversion c = ConvertBundleText(R"({"badges": [
        {"key": "a", "type": "event", "name": "A", "badgeText": "Hi [object Object].", "notes": "[object Array]"},
        {"key": "h", "type": "history", "name": "H", "requirements": [
            {"type": "monument", "notes": "By [object Object]'s door"}]},
        {"key": "x", "type": "exploration", "name": "X", "notes": "At [object Object].",
         "requirements": [{"type": "location", "location": {"zoneKey": "z"}}]}]})");
    EXPECT_EQ(RowTexts(c), (std::vector<RowText>{{"A", "A", "Event", "Hi.", "", "", ""},
                                          {"H", "H", "History", "Read the plaque in an unnamed zone.",
                                           "Unnamed zone: By the door.", "", ""},
                                          {"X", "X", "Exploration", "z", "At.", "", ""}}));
}

TEST(TextRepairs, PrintedObjects)
{
    struct Case {
        const char* text;
        bool holds;
    };
    for (const Case tc : {Case{"[object Object]", true}, Case{"a [object Map] b", true}, Case{"[object ]", false},
                          Case{"[object Object", false}, Case{"[Object object]", false}, Case{"[object 1]", false},
                          Case{"", false}})
        EXPECT_EQ(HoldsPrintedObject(tc.text), tc.holds) << tc.text;

    struct Replacement {
        const char* text;
        std::optional<std::string> name;
        const char* mended;
    };
    const Replacement cases[] = {
        {"of the [object Object] story arc.", "Flux", "of the Flux story arc."},
        {"in [object Object]'s Strike Force", "Dr. Aeon", "in Dr. Aeon's Strike Force"},
        {"of the [object Object] story arc.", std::nullopt, "of the story arc."},
        {"in [object Object]'s Strike Force.", std::nullopt, "in the Strike Force."},
        {"in [object Object]\xE2\x80\x99s Strike Force.", std::nullopt, "in the Strike Force."},
        {"[object Object]'s Strike Force awaits.", std::nullopt, "The Strike Force awaits."},
        {"Done. [object Object]'s turn.", std::nullopt, "Done. The turn."},
        {"Beat the [object Object]'s boss.", std::nullopt, "Beat the boss."},
        {"Ask [object Object], then go.", std::nullopt, "Ask, then go."},
        {"A [object Object] and [object Array] end.", std::nullopt, "A and end."},
        {"[object Object]", std::nullopt, ""},
        {"[object Object]'sake", std::nullopt, "'sake"},
        {"Nothing  printed here .", std::nullopt, "Nothing  printed here ."},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(ReplacePrintedObjects(tc.text, tc.name), tc.mended) << tc.text;
}

TEST(TextRepairs, DoubledSmallWordsWrittenOnce)
{
    struct Case {
        const char* text;
        const char* mended;
    };
    const Case cases[] = {
        {"Located in the The Digs neighborhood", "Located in The Digs neighborhood"},
        {"Complete the The Great Escape zone event", "Complete The Great Escape zone event"},
        {"Located in in the New Troy neighborhood", "Located in the New Troy neighborhood"},
        {"drones were were destroyed", "drones were destroyed"},
        {"On the the The Hollows gate.", "On The Hollows gate."},
        {"The the end", "The end"},
        {"the  the\tend", "the\tend"},
        {"A a", "A"},
        // Repeats that can be meant, or that are no repeat of one word.
        {"the very very bottom", "the very very bottom"},
        {"that that portion", "that that portion"},
        {"blah blah blah", "blah blah blah"},
        {"Travel Power Power Pools", "Travel Power Power Pools"},
        {"the-the", "the-the"},
        {"the, the", "the, the"},
        {"bathe the other theme", "bathe the other theme"},
        {"in inside", "in inside"},
        {"Caf\xC3\xA9 the the caf\xC3\xA9", "Caf\xC3\xA9 the caf\xC3\xA9"},
        {"", ""},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(MendDoubledWords(tc.text), tc.mended) << tc.text;
}

TEST(ZoneOrder, ZonesAsInAnIndex)
{
    EXPECT_EQ(ZoneSortName("The Hollows"), "Hollows");
    EXPECT_EQ(ZoneSortName("the hive"), "hive");
    EXPECT_EQ(ZoneSortName("Theatre District"), "Theatre District");
    EXPECT_EQ(ZoneSortName("The "), "The ");

    std::vector<std::string> zones = {"The Hollows", "Atlas Park",   "Hollow Peak",      "the Abyss",  "Echo: Atlas Park",
                                      "(Phone Only)", "atlas park", "Theatre District", "Bloody Bay", "Hollows"};
    std::sort(zones.begin(), zones.end(), [](const std::string& a, const std::string& b) { return ZoneComesBefore(a, b); });
    EXPECT_EQ(zones, (V{"(Phone Only)", "the Abyss", "Atlas Park", "atlas park", "Bloody Bay", "Echo: Atlas Park",
                        "Hollow Peak", "Hollows", "The Hollows", "Theatre District"}));
    EXPECT_FALSE(ZoneComesBefore("Atlas Park", "Atlas Park"));

    // Exploration rows take the Exploration places in zone order; a zone's
    // rows keep their order; other rows stay where they are.
    auto row = [](const char* badge, const char* type, const char* zone) {
        BadgeTableRow r;
        r.Badge = badge;
        r.Type = type;
        r.Description = zone;
        return r;
    };
    std::vector<BadgeTableRow> rows = {row("a", "Exploration", "The Hollows"), row("x", "Event", "Zed"),
                                       row("b", "Exploration", "Atlas Park"), row("c", "Exploration", "The Hollows"),
                                       row("y", "History", "Abc"), row("d", "Exploration", "Bloody Bay")};
    GroupExplorationRowsByZone(rows);
    V order;
    for (const auto& r : rows)
        order.push_back(r.Badge);
    EXPECT_EQ(order, (V{"b", "x", "d", "a", "y", "c"}));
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
        {R"({"badges": [{"key": "a", "type": "event", "name": "A", "gameId": "Tour1"},
                        {"key": "b", "type": "event", "name": "B", "gameId": "TOUR1"}]})",
         "badge \"b\": the game id \"TOUR1\" is the badge \"a\"'s too"},
        {R"({"badges": [{"key": "a", "type": "event", "name": "A", "gameId": ["L1", "P_L1", "X"]}]})",
         "badge \"a\": the game id [\"L1\",\"P_L1\",\"X\"] is neither a text nor a primal and a Praetorian id"},
        {R"({"badges": [{"key": "a", "type": "event", "name": "A", "gameId": 12}]})",
         "badge \"a\": the game id 12 is neither"},
        {R"({"badges": [{"key": "a", "type": "event", "name": "A", "gameId": " Tour1"}]})",
         "badge \"a\": the game id \" Tour1\" is empty or has blanks around it"},
        {R"({"badges": [{"key": "a", "type": "event", "name": "A", "gameId": ""}]})",
         "badge \"a\": the game id \"\" is empty"},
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

// Badges as the data package gives them: one game id, or a primal and a
// Praetorian one; a Praetorian id ("P_DVDEdition") that is no variant of the
// primal id with the same rest ("DVDEdition" is another badge).
TEST(BundleConversion, GameIdsNameTheBadgeTheirCharactersEarn)
{
    const Conversion c = ConvertBundleText(ReadWholeFile(HONORLEDGER_TEST_DATA "/badge-bundle-gameids.json"));
    std::vector<std::pair<std::string, std::string>> ids;
    for (const auto& row : c.gameIds)
        ids.emplace_back(row.GameId, row.Badge);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"BloodyBayTour1", "Lobbyist"},
        {"Level10", "Protector of Innocents"},
        {"P_Level_10", "Praetorian Professional"},
        {"Siren'sCall", "Siren's Song"},
        {"P_DVDEdition", "Praetoria's Son"},
        {"DVDEdition", "V.I.P."},
        // The Praetorian name is the hero's too: one row for both.
        {"DJ_On_Patrol", "Patroller"},
        {"P_DJ_On_Patrol", "Patroller"},
    };
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(c.badgeCount, 7u);
    EXPECT_EQ(c.badgesWithGameId, 6u);

    // Written beside the badge table, looked up with letter case ignored, and
    // every id names a row of the badge table.
    test::TestWorkspace ws;
    WriteBadgeTable("default.sqlite", c.rows, c.gameIds);
    BadgeDatabase data;
    data.OpenDatabase();
    data.badgeRows.SetStatement("select g.GameId, b.DisplayName from gameids g join badges b on b.Badge = g.Badge"
                                " where g.GameId = ?",
                                {"p_level_10"});
    data.badgeRows.Open();
    ASSERT_EQ(data.badgeRows.RowCount(), 1u);
    EXPECT_EQ(data.badgeRows.FieldText("GameId"), "P_Level_10");
    EXPECT_EQ(data.badgeRows.FieldText("DisplayName"), "Protector of Innocents / Soldier / Praetorian Professional");
    data.badgeRows.Close();
    data.badgeRows.SetStatement("select count(*) as n from gameids g left join badges b on b.Badge = g.Badge"
                                " where b.Badge is null");
    data.badgeRows.Open();
    EXPECT_EQ(data.badgeRows.FieldText("n"), "0");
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

// The places table: an Exploration badge's location places (each name of
// the badge a row, a place given twice once, a place without a zone left
// out with a warning, without an icon a "badge"), a History badge's plaques
// with what stands there and their short text; the badge table as before.
TEST(BundleConversion, PlacesOfLocationsAndPlaques)
{
    const Conversion c = ConvertBundleText(R"({
        "zones": [{"key": "atlas-park", "name": "Atlas Park"}, {"key": "kings-row", "name": "Kings Row"}],
        "badges": [
          {"key": "patriot", "type": "exploration",
           "name": [{"value": "Patriot", "alignment": "hero"}, {"value": "International Spy", "alignment": "villain"}],
           "requirements": [{"key": "loc-0", "type": "location", "location": [
               {"zoneKey": "atlas-park", "coords": [162, -768.5, -678], "icon": "badge", "iconText": "1"},
               {"zoneKey": "atlas-park", "coords": [162, -768.5, -678], "icon": "badge", "iconText": "1"},
               {"coords": [1, 2, 3]},
               {"zoneKey": "kings-row"}]}]},
          {"key": "lore", "type": "history", "name": "Lore",
           "requirements": [
             {"key": "lore-0", "type": "monument", "notes": "By the statue, in [Kings Row](zone://kings-row).", "monumentText": "Long ago...",
              "location": {"zoneKey": "kings-row", "coords": [-907, 97, -380], "icon": "pedestal", "iconText": "2"}},
             {"key": "lore-1", "type": "monument", "notes": "On a wall.",
              "location": {"zoneKey": "atlas-park", "coords": [5, 6, 7]}}]},
          {"key": "medal", "type": "accomplishment", "name": "Medal",
           "requirements": [{"key": "t", "type": "task", "location": {"zoneKey": "atlas-park", "coords": [0, 0, 0]}}]}
        ]})");
    struct Expected {
        std::string badge, zone;
        std::optional<double> x, y, z;
        std::string kind, text;
    };
    const std::vector<Expected> expected = {
        {"Patriot", "Atlas Park", 162, -768.5, -678, "badge", ""},
        {"Patriot", "Kings Row", std::nullopt, std::nullopt, std::nullopt, "badge", ""},
        {"International Spy", "Atlas Park", 162, -768.5, -678, "badge", ""},
        {"International Spy", "Kings Row", std::nullopt, std::nullopt, std::nullopt, "badge", ""},
        {"Lore", "Kings Row", -907, 97, -380, "pedestal", "By the statue, in Kings Row."},
        {"Lore", "Atlas Park", 5, 6, 7, "plaque", "On a wall."},
    };
    ASSERT_EQ(c.places.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const PlaceRow& p = c.places[i];
        EXPECT_EQ(p.Badge, expected[i].badge);
        EXPECT_EQ(p.Zone, expected[i].zone);
        EXPECT_EQ(p.X, expected[i].x);
        EXPECT_EQ(p.Y, expected[i].y);
        EXPECT_EQ(p.Z, expected[i].z);
        EXPECT_EQ(p.Kind, expected[i].kind);
        EXPECT_EQ(p.Text, expected[i].text);
    }
    EXPECT_EQ(std::count(c.warnings.begin(), c.warnings.end(),
                         "badge \"patriot\": a place without a zone is left out of the places"),
              1);
    // The badge table's own columns keep their first place.
    ASSERT_EQ(c.rows.size(), 4u);
    EXPECT_EQ(c.rows[0].X, 162);
    EXPECT_EQ(c.rows[0].Description, "Atlas Park");

    // An icon of an unknown kind stops the conversion.
    try {
        ConvertBundleText(R"({"badges": [{"key": "a", "type": "exploration", "name": "A", "requirements":
            [{"type": "location", "location": {"zoneKey": "z", "coords": [1, 2, 3], "icon": "statue"}}]}]})");
        ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "badge \"a\": a place's icon \"statue\" is none of badge, plaque, pedestal and object");
    }
}

TEST(BadgeTableWriter, WritesThePlacesTable)
{
    test::TestWorkspace ws;
    PlaceRow place{"Lore", "Kings Row", -907.5, 97, std::nullopt, "object", "A crate"};
    WriteBadgeTable("default.sqlite", ConvertFixture().rows, {}, {place});
    BadgeDatabase data;
    data.OpenDatabase();
    data.badgeRows.SetStatement("select Badge, Zone, X, Y, Z, Kind, Text from places");
    data.badgeRows.Open();
    ASSERT_EQ(data.badgeRows.RowCount(), 1u);
    EXPECT_EQ(data.badgeRows.FieldText("Badge"), "Lore");
    EXPECT_EQ(data.badgeRows.FieldText("Zone"), "Kings Row");
    EXPECT_EQ(data.badgeRows.FieldText("X"), "-907.5");
    EXPECT_EQ(data.badgeRows.FieldText("Y"), "97.0");
    EXPECT_EQ(data.badgeRows.FieldText("Z"), "");
    EXPECT_EQ(data.badgeRows.FieldText("Kind"), "object");
    EXPECT_EQ(data.badgeRows.FieldText("Text"), "A crate");
    data.badgeRows.Close();
    data.CloseDatabase();
}
