// The badge database converter on small hand-made bundles: one row per
// distinct name, the shared display name, type words, descriptions (zone,
// acquisition, plaques to read, requirements to meet, badge text, none),
// notes (required badges, location notes, places of plaques), Exploration
// rows grouped by zone, mended texts (printed objects, doubled words), plain
// text from markdown, the bundle errors it refuses, and the SQLite file it
// writes as the program reads it.
#include "BadgeFacts.h"
#include "BadgeIcons.h"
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

// Reads and converts the file again at each call, so no test sees changes that another made to its
// Conversion.
Conversion ConvertFixture() { return ConvertBundleText(ReadWholeFile(HONORLEDGER_TEST_DATA "/badge-bundle.json")); }
Conversion ConvertHowToFixture()
{
    return ConvertBundleText(ReadWholeFile(HONORLEDGER_TEST_DATA "/badge-bundle-howto.json"));
}

// The seven text columns of a row, so that a whole table can be compared with one EXPECT_EQ
// through the defaulted comparison. Coordinates, BundleKey and SetTitleIds are left out; the tests
// check those by field.
struct RowText {
    std::string Badge, DisplayName, Type, Description, Notes, Alignment, Sex;
    bool operator==(const RowText&) const = default;
};

// GoogleTest prints the values of a failed comparison through this operator; without it a failure
// would show raw bytes. The bars keep an empty column visible between its neighbours.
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

// The counts for one badge type: all its badges, those with a how-to text and those with a place.
// {"History", 2, 2, 1} means two badges, both telling what to do, one of them placed.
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
    // Types without badges are dropped to keep the expected lists short. The conversion itself
    // lists them too, with a count of 0.
    for (const auto& f : c.figuresPerType)
        if (f.badges > 0)
            figures.push_back({f.type, f.badges, f.withHowTo, f.withPlace});
    return figures;
}

// Finds a row by its exact name and returns a reference into `c`, so the Conversion must outlive
// the result. A missing name throws, which fails the test with the name in the message instead of
// letting it go on with a wrong row.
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

    // A badge with several names gives one row per name, and DisplayName holds all of them joined
    // by " / " in each of these rows. The shared texts are written once here so that the rows
    // below differ only in what belongs to the single name: Badge, Alignment and Sex.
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
    // Eleven rows come from seven badges: one badge has four names, one has two, and five have a
    // single name, so 4 + 2 + 5 = 11. badgeCount must count the badges, not the rows.
    EXPECT_EQ(c.badgeCount, 7u);
}

TEST(BundleConversion, CoordinatesSetTitleIdsKeysAndCounts)
{
    const Conversion c = ConvertFixture();
    const auto& crooked = RowNamed(c, "Crooked Politician");
    // ASSERT ends the test here when a coordinate is missing; reading an empty optional in the
    // next lines would be undefined behaviour.
    ASSERT_TRUE(crooked.X && crooked.Y && crooked.Z);
    EXPECT_EQ(*crooked.X, 2265.0);
    EXPECT_EQ(*crooked.Y, 137.5);
    EXPECT_EQ(*crooked.Z, -832.0);
    EXPECT_EQ(crooked.BundleKey, "lobbyist");
    EXPECT_EQ(*RowNamed(c, "Secret Spot").X, -1.0);
    // A badge without coordinates must keep an empty optional rather than 0, because 0 is a
    // possible coordinate and would look like a real place.
    EXPECT_FALSE(RowNamed(c, "Party Animal").X.has_value());
    EXPECT_FALSE(RowNamed(c, "Wisegal").X.has_value());

    // Several set-title ids are joined by a blank, in one text. The row of one name carries the
    // ids of the whole badge, as the check on Wiseguy in the table writer's test shows again.
    EXPECT_EQ(RowNamed(c, "Wisegal").SetTitleIds, "23 1671");
    EXPECT_EQ(RowNamed(c, "Blank Slate").SetTitleIds, "5");

    // The list is turned into a map for lookup by word. operator[] yields 0 for an absent word as
    // well, so the last check alone would not show that Veteran is listed; the size of 15 does,
    // since only five types have badges here: 3 Exploration and one each of Achievement, Accolade,
    // History and Day Job, seven in all.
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
    // Each plaque gives one sentence built as zone, coordinates and note, and leaves out the parts
    // it lacks: the first has all three, the last only its zone. Coordinates are printed without
    // needless zeros, so 16.5 keeps its fraction and -40 has none. The three sentences agree with
    // the description below, which counts 1 plaque in Atlas Park and 2 in The Hollows.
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

    // Quiet tells nothing but its badge text, which does not count as a how-to, so three of the
    // four accolades have one. Of the five Exploration badges all are placed, but Digger alone has
    // a text on how to find the spot. A plaque in an unnamed zone does not make its History badge
    // a placed one.
    EXPECT_EQ(FiguresOf(c), (std::vector<Figures>{{"Exploration", 5, 1, 5},
                                                  {"History", 2, 2, 1},
                                                  {"Accomplishment", 1, 1, 0},
                                                  {"Achievement", 1, 1, 0},
                                                  {"Accolade", 4, 3, 1}}));
    // The loop below uses one index for both lists, so their sizes must agree before it starts. It
    // then checks that both name the types in the same order and give the same number of badges.
    ASSERT_EQ(c.badgesPerType.size(), c.figuresPerType.size());
    for (size_t i = 0; i < c.badgesPerType.size(); ++i) {
        EXPECT_EQ(c.badgesPerType[i].first, c.figuresPerType[i].type);
        EXPECT_EQ(c.badgesPerType[i].second, c.figuresPerType[i].badges);
    }
    // The search is for the opening "[object" and not for the full phrase, so a phrase that was
    // removed only in part is found too. The text is added to the failure message, as the loop
    // itself does not tell which row it is at.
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
    // "Hi [object Object]." loses the phrase and the blank before it and becomes "Hi."; the
    // event's notes were nothing but the phrase and end up empty. In "By [object Object]'s door"
    // the possessive turns into "the", and the note gets a full stop. The bundle has no list of
    // zones, so the key "z" itself stands as the description of the last row.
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
    // The phrase needs the lower-case word "object", a blank, a name made of letters and the
    // closing bracket. Each false case lacks one of these: no name, no bracket, a capital O, and a
    // digit in place of the name.
    for (const Case tc : {Case{"[object Object]", true}, Case{"a [object Map] b", true}, Case{"[object ]", false},
                          Case{"[object Object", false}, Case{"[Object object]", false}, Case{"[object 1]", false},
                          Case{"", false}})
        EXPECT_EQ(HoldsPrintedObject(tc.text), tc.holds) << tc.text;

    struct Replacement {
        const char* text;
        std::optional<std::string> name;
        const char* mended;
    };
    // With a name, the phrase is replaced where it stands and a following 's stays. Without one,
    // the phrase goes together with a blank that would be left over, and a possessive becomes
    // "the": written "The" at the start of the text or after a full stop, and dropped when "the"
    // already stands before it. The bytes E2 80 99 are the curved apostrophe in UTF-8, treated as
    // the straight one is. In "'sake" the s begins a longer word, so it is no possessive. A text
    // without the phrase comes back unchanged, double blanks included.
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
    // Of a run of the same small word one is left, and a capital wins wherever it stands: "the The
    // Digs" gives "The Digs" and "The the end" gives "The end". The white space inside the run
    // goes and the one after it stays, as "the  the\tend" shows. The second half holds what must
    // not change: words that are not on the small list, repeats with a hyphen or comma between
    // them, and "the" as a part of "bathe", "other" or "theme". The last but one puts a letter of
    // two UTF-8 bytes beside the blanks around the run.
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
    // A leading "The " is cut off in either letter case, but only as a whole word, so "Theatre
    // District" keeps its start. A name that would be empty afterwards is left as it is.
    EXPECT_EQ(ZoneSortName("The Hollows"), "Hollows");
    EXPECT_EQ(ZoneSortName("the hive"), "hive");
    EXPECT_EQ(ZoneSortName("Theatre District"), "Theatre District");
    EXPECT_EQ(ZoneSortName("The "), "The ");

    std::vector<std::string> zones = {"The Hollows", "Atlas Park",   "Hollow Peak",      "the Abyss",  "Echo: Atlas Park",
                                      "(Phone Only)", "atlas park", "Theatre District", "Bloody Bay", "Hollows"};
    // Names are compared by their sort name without regard to letter case. std::sort does not keep
    // the order of equal elements, so the comparison has to decide ties itself, or the result
    // could vary: "Atlas Park" goes before "atlas park", and "Hollows" before "The Hollows",
    // although it stands last in the input.
    std::sort(zones.begin(), zones.end(), [](const std::string& a, const std::string& b) { return ZoneComesBefore(a, b); });
    EXPECT_EQ(zones, (V{"(Phone Only)", "the Abyss", "Atlas Park", "atlas park", "Bloody Bay", "Echo: Atlas Park",
                        "Hollow Peak", "Hollows", "The Hollows", "Theatre District"}));
    // std::sort requires that no element comes before itself; a comparison that broke this would
    // make the sort's behaviour undefined.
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
    // Places 0, 2, 3 and 5 hold Exploration rows: a, b, c and d. By zone they are b (Atlas Park),
    // d (Bloody Bay), then a and c, both in The Hollows and in their old order. Filled back into
    // the same four places, with x and y untouched at 1 and 4, that gives b, x, d, a, y, c.
    GroupExplorationRowsByZone(rows);
    V order;
    for (const auto& r : rows)
        order.push_back(r.Badge);
    EXPECT_EQ(order, (V{"b", "x", "d", "a", "y", "c"}));
}

TEST(BundleConversion, TypeWordsAreTheProgramsFifteenWords)
{
    // The words are gathered in a set because several bundle types can share one:
    // "architect-entertainment" also gives "Architect". The set therefore holds each word once,
    // however many types lead to it.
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
    // The lookup takes the bundle's own type key, not the word it stands for, and letter case
    // counts: "Exploration" is refused where "exploration" is a type.
    EXPECT_THROW(TypeWord("Exploration"), EngineError);
}

TEST(BundleConversion, RefusesBundlesThatBreakTheTablesRules)
{
    struct Case {
        const char* json;
        const char* message;
    };
    // Each bundle breaks one rule and is otherwise as small as it can be, so the message can come
    // from that rule alone. A name of nothing but blanks counts as no name. Game ids are compared
    // without letter case, which is why "Tour1" and "TOUR1" clash; the badge table looks them up
    // in the same way. A list of game ids may hold two, one primal and one Praetorian, so three
    // are too many.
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
        // The cases share one loop, so the trace is what tells in a failure message which bundle
        // it was.
        SCOPED_TRACE(tc.json);
        try {
            ConvertBundleText(tc.json);
            // Reached when the conversion throws nothing. ADD_FAILURE marks the test as failed but
            // lets the loop go on, so one run shows each case that is wrong.
            ADD_FAILURE() << "no error";
        } catch (const EngineError& e) {
            // rfind with position 0 can match only at the very start, so this checks that the
            // message begins with the expected text. What follows may vary: the case of the number
            // 12 gives only the first words of its message.
            EXPECT_EQ(std::string(e.what()).rfind(tc.message, 0), 0u) << e.what();
        }
    }
}

TEST(MarkdownText, PlainOneLineText)
{
    // Stands in for the bundle's names and knows a single zone. An empty optional means that the
    // target has no name, in which case PlainText keeps the label written in the link.
    const LinkNamer namer = [](std::string_view scheme, std::string_view key) -> std::optional<std::string> {
        if (scheme == "zone" && key == "atlas-park")
            return "Atlas Park";
        return std::nullopt;
    };
    struct Case {
        const char* markdown;
        const char* plain;
    };
    // A link becomes its target's name, or its label when the target is unknown or a web address;
    // a bracket without a complete link stays as written. Line breaks, tabs and runs of blanks
    // turn into one blank, and blanks at both ends go. Bullets at the start of a line are dropped
    // while the number in "1. three" stays, and double asterisks go while single ones stay.
    // Letters outside ASCII pass through unharmed.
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
    // The old content is no SQLite database, so a writer that opened the file and added to it
    // would fail here; the new table has to be built apart from it.
    ws.Write("default.sqlite", "an older file that is replaced whole");
    WriteBadgeTable("default.sqlite", ConvertFixture().rows);
    // The table is first built under this name and takes the final one by a rename, so after a
    // successful write it must be gone.
    EXPECT_FALSE(ws.Exists("default.sqlite.part"));

    BadgeDatabase data;
    LinesPane pane;
    // No path is given: default.sqlite is looked up in the current directory, which the
    // TestWorkspace set. `ws` must therefore be alive for as long as the database is in use.
    data.OpenDatabase();
    EXPECT_EQ(data.LookupDisplayName("Crooked Politician", pane), "Lobbyist / Crooked Politician");
    EXPECT_EQ(data.LookupDisplayName("Wisegal", pane), "Defender of Truth / Wiseguy / Wisegal / Rift Traveler");
    // The lookups get the pane to write to; that it is empty shows that both names were found
    // without a message.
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
    // This badge has no coordinates, and a NULL column reads as an empty text.
    EXPECT_EQ(data.badgeRows.FieldText("X"), "");
    EXPECT_EQ(data.badgeRows.FieldText("SetTitleIds"), "23 1671");
    EXPECT_EQ(data.badgeRows.FieldText("Sex"), "M");
    EXPECT_EQ(data.badgeRows.FieldText("BundleKey"), "defender-of-truth");

    // Indexes on Badge, BundleKey, DisplayName and Type.
    data.requirementRows.SetStatement("select group_concat(ii.name) as cols from sqlite_master m,"
                                " pragma_index_info(m.name) ii where m.type = 'index' and m.tbl_name = 'badges'"
                                " group by m.name order by cols");
    data.requirementRows.Open();
    V indexed;
    for (data.requirementRows.First(); !data.requirementRows.Eof(); data.requirementRows.Next())
        indexed.push_back(data.requirementRows.FieldText("cols"));
    EXPECT_EQ(indexed, (V{"Badge", "BundleKey", "DisplayName", "Type"}));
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
    // Each pair is a game id and the name that a character with this id earns, so the two ids of
    // one badge may lead to different names: "Level10" to the hero name and "P_Level_10" to the
    // Praetorian one. Where both lead to the same name, as with Patroller, both ids are still
    // listed. An apostrophe in an id is kept.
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
    // Two of these badges have two ids and four have one, which makes the eight pairs above: 2 x 2
    // + 4 = 8. The seventh badge has no game id, so it adds to badgeCount alone.
    EXPECT_EQ(c.badgesWithGameId, 6u);

    // Written beside the badge table, looked up with letter case ignored, and
    // every id names a row of the badge table.
    test::TestWorkspace ws;
    WriteBadgeTable("default.sqlite", c.rows, c.gameIds);
    BadgeDatabase data;
    data.OpenDatabase();
    // The id is asked for in lower case and must be found as "P_Level_10" with its stored
    // spelling. The join goes over the single name in Badge, and the row it finds shows the
    // display name with all names of the badge.
    data.badgeRows.SetStatement("select g.GameId, b.DisplayName from gameids g join badges b on b.Badge = g.Badge"
                                " where g.GameId = ?",
                                {"p_level_10"});
    data.badgeRows.Open();
    ASSERT_EQ(data.badgeRows.RowCount(), 1u);
    EXPECT_EQ(data.badgeRows.FieldText("GameId"), "P_Level_10");
    EXPECT_EQ(data.badgeRows.FieldText("DisplayName"), "Protector of Innocents / Soldier / Praetorian Professional");
    data.badgeRows.Close();
    // The left join keeps a game id without a matching badge and gives it a NULL name, so the
    // count is the number of ids that lead nowhere.
    data.badgeRows.SetStatement("select count(*) as n from gameids g left join badges b on b.Badge = g.Badge"
                                " where b.Badge is null");
    data.badgeRows.Open();
    EXPECT_EQ(data.badgeRows.FieldText("n"), "0");
    data.CloseDatabase();
}

TEST(BadgeTableWriter, AFailedWriteLeavesNothingBehind)
{
    test::TestWorkspace ws;
    // A directory with a file in it cannot be replaced by a renamed file, so the write fails at
    // its very last step, after the table has been built.
    ws.MakeDirectory("taken");
    ws.Write("taken/file", "x");
    // The target is a directory that is not empty: the rename fails.
    EXPECT_THROW(WriteBadgeTable("taken", ConvertFixture().rows), EngineError);
    // The table was already complete under this name when the rename failed, so its absence shows
    // that the writer cleans up after an error at the end as well.
    EXPECT_FALSE(ws.Exists("taken.part"));
    EXPECT_EQ(ws.Read("taken/file"), "x");
    // A folder that does not exist: SQLite cannot create the file.
    EXPECT_THROW(WriteBadgeTable("missing/default.sqlite", ConvertFixture().rows), EngineError);
    // The writer must not create missing folders on its own, not even when it fails afterwards.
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
    // Patriot lists four places. The second repeats the first and the third has no zone, so two
    // are left, and with two names that makes four rows; the two plaques of Lore bring the total
    // to six. The place in Kings Row has no coordinates but is kept, as its zone is known. A
    // plaque without an icon is a "plaque". Medal has a place at 0, 0, 0 too, but it is neither an
    // Exploration nor a History badge and adds nothing.
    const std::vector<Expected> expected = {
        {"Patriot", "Atlas Park", 162, -768.5, -678, "badge", ""},
        {"Patriot", "Kings Row", std::nullopt, std::nullopt, std::nullopt, "badge", ""},
        {"International Spy", "Atlas Park", 162, -768.5, -678, "badge", ""},
        {"International Spy", "Kings Row", std::nullopt, std::nullopt, std::nullopt, "badge", ""},
        {"Lore", "Kings Row", -907, 97, -380, "pedestal", "By the statue, in Kings Row."},
        {"Lore", "Atlas Park", 5, 6, 7, "plaque", "On a wall."},
    };
    // The loop reads c.places by the index of `expected`, so a shorter result has to end the test
    // before it.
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
    // The badge has two names and so two sets of rows, but the place is left out once and must be
    // reported once.
    EXPECT_EQ(std::count(c.warnings.begin(), c.warnings.end(),
                         "badge \"patriot\": a place without a zone is left out of the places"),
              1);
    // The badge table's own columns keep their first place.
    ASSERT_EQ(c.rows.size(), 4u);
    EXPECT_EQ(c.rows[0].X, 162);
    EXPECT_EQ(c.rows[0].Description, "Atlas Park");

    // An icon of an unknown kind stops the conversion.
    try {
        // The error must be raised even though the place is complete otherwise: an unknown icon is
        // not turned into the default "badge". The message is compared in full, so it has to list
        // the four words that are allowed.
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
    // Z alone is missing, which shows that each coordinate is written as a number or as NULL by
    // itself and not all three together. The kind and the text are written as given.
    PlaceRow place{"Lore", "Kings Row", -907.5, 97, std::nullopt, "object", "A crate"};
    // The empty braces are the list of game ids, which this test does not need.
    WriteBadgeTable("default.sqlite", ConvertFixture().rows, {}, {place});
    BadgeDatabase data;
    data.OpenDatabase();
    data.badgeRows.SetStatement("select Badge, Zone, X, Y, Z, Kind, Text from places");
    data.badgeRows.Open();
    ASSERT_EQ(data.badgeRows.RowCount(), 1u);
    EXPECT_EQ(data.badgeRows.FieldText("Badge"), "Lore");
    EXPECT_EQ(data.badgeRows.FieldText("Zone"), "Kings Row");
    EXPECT_EQ(data.badgeRows.FieldText("X"), "-907.5");
    // The columns hold real numbers, so the whole number 97 comes back as "97.0" when SQLite turns
    // it into text; -907.5 already has its fraction.
    EXPECT_EQ(data.badgeRows.FieldText("Y"), "97.0");
    EXPECT_EQ(data.badgeRows.FieldText("Z"), "");
    EXPECT_EQ(data.badgeRows.FieldText("Kind"), "object");
    EXPECT_EQ(data.badgeRows.FieldText("Text"), "A crate");
    data.badgeRows.Close();
    data.CloseDatabase();
}

// What a badge's "morality" stands for, as the six moralities in their
// order; a list joins its words; none is every morality.
TEST(BadgeFacts, MoralitiesAsTheirWordsStandFor)
{
    // The first part of each pair is a piece of JSON that is put into an object below, so a word
    // brings its own quotation marks while null and a list need none. The result follows the fixed
    // order of the six moralities and not the order of the list: ["rogue", "hero"] gives "hero
    // rogue". The two access words overlap, as vigilante and rogue are in both.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"("all")", "hero vigilante villain rogue resistance loyalist"},
        {"null", "hero vigilante villain rogue resistance loyalist"},
        {R"("heroic")", "hero vigilante"},
        {R"("villainous")", "villain rogue"},
        {R"("paragon-city-access")", "hero vigilante rogue"},
        {R"("rogue-isles-access")", "vigilante villain rogue"},
        {R"("primal")", "hero vigilante villain rogue"},
        {R"("praetorian")", "resistance loyalist"},
        {R"("loyalist")", "loyalist"},
        {R"(["rogue", "hero"])", "hero rogue"},
        {R"(["heroic", "praetorian"])", "hero vigilante resistance loyalist"},
    };
    for (const auto& [morality, expected] : cases)
        EXPECT_EQ(MoralitiesOf(nlohmann::json::parse(R"({"morality": )" + morality + "}")), expected) << morality;
    // An object without the field gives the same as null and "all" do.
    EXPECT_EQ(MoralitiesOf(nlohmann::json::object()), "hero vigilante villain rogue resistance loyalist");
    // One entry that is no known word makes the whole list an error, so ["hero", 3] is not cut
    // down to "hero". A number on its own is refused as well.
    for (const char* bad : {R"("neutral")", R"(["hero", 3])", "7"})
        EXPECT_THROW(MoralitiesOf(nlohmann::json::parse(std::string(R"({"morality": )") + bad + "}")), EngineError)
            << bad;
}

// The variant a character sees: the most specific one shown to both its
// alignment and sex (alignment weighs more), else the default (the least
// specific, hero before villain before Praetorian, M before F).
TEST(BadgeFacts, TheVariantACharacterSees)
{
    const std::vector<Variant> variants = {
        {"praetorian", "praetorian", ""}, {"villain woman", "villain", "F"}, {"hero", "hero", ""},
        {"villain man", "villain", "M"},  {"any woman", "", "F"},
    };
    // A villain woman matches both "villain woman" and "any woman", and the first wins because it
    // names more. For a Praetorian woman both "praetorian" and "any woman" match with one
    // condition each, and alignment decides. A villain of unknown sex matches nothing, since both
    // villain variants ask for a sex; the default is then "any woman", because a variant that asks
    // only for a sex is the least specific of the five.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"hero", "M", "hero"},
        {"hero", "F", "hero"},
        {"villain", "M", "villain man"},
        {"villain", "F", "villain woman"},
        {"villain", "", "any woman"},   // none for a villain of no known sex: the least specific
        {"praetorian", "F", "praetorian"},
        {"", "F", "any woman"},
        {"", "", "any woman"},
    };
    for (const auto& [alignment, sex, expected] : cases)
        EXPECT_EQ(VariantSeenBy(variants, alignment, sex)->value, expected) << alignment << " " << sex;
    // With nothing known of the character both variants are equally specific, so the fixed order
    // decides, and hero wins although it is listed second.
    EXPECT_EQ(VariantSeenBy({{"villain", "villain", ""}, {"hero", "hero", ""}}, "", "")->value, "hero");
    // An empty list has no default either and gives a null pointer, so a caller with a list that
    // may be empty has to check before using the result.
    EXPECT_EQ(VariantSeenBy({}, "hero", "M"), nullptr);
    // A variant without conditions is shown to everyone, so here it matches directly.
    EXPECT_EQ(VariantSeenBy({{"only", "", ""}}, "villain", "F")->value, "only");
}

// The facts beside the names: moralities, totals, release date, badge text
// and icon as each name's characters see them, effect, web links; the icons
// of a badge whose icon varies; the errors in them.
TEST(BundleConversion, FactsOfEachBadge)
{
    const Conversion c = ConvertBundleText(R"({
        "badges": [
          {"key": "hunter", "type": "event", "name": "Bug Hunter", "morality": "all", "ignoreInTotals": true,
           "releaseDate": "2019-04-22", "badgeText": "You **found** a bug.", "effect": "Grants a **title**.",
           "icon": "https://n15g.github.io/coh-content-db-homecoming/images/badges/event/bug-hunter.png",
           "links": [{"title": "Wiki", "href": "https://homecoming.wiki/wiki/Bug_Hunter_Badge"},
                     {"title": "Arc", "href": "mission://some-arc"},
                     {"title": "Forum", "href": "http://forums.example/bug"}]},
          {"key": "patriot", "type": "exploration", "morality": "heroic", "releaseDate": "2004-04-28",
           "name": [{"value": "Patriot", "alignment": "hero"}, {"value": "International Spy", "alignment": "villain"}],
           "badgeText": [{"value": "For heroes."}, {"value": "For villains.", "alignment": "villain"}],
           "icon": [{"alignment": "hero", "value": "https://n15g.github.io/coh-content-db-homecoming/images/badges/exploration/hero.png"},
                    {"alignment": "villain", "value": "https://n15g.github.io/coh-content-db-homecoming/images/badges/exploration/villain.png"}]},
          {"key": "elsewhere", "type": "event", "name": "Elsewhere", "ignoreInTotals": false,
           "icon": "https://example.org/images/badges/event/elsewhere.png"}
        ]})");
    // Patriot has two names, so three badges give four rows. The test ends here if that is not so,
    // because rows[0] is read next.
    ASSERT_EQ(c.rows.size(), 4u);
    const BadgeTableRow& hunter = c.rows[0];
    EXPECT_EQ(hunter.Moralities, "hero vigilante villain rogue resistance loyalist");
    // The column says the opposite of the bundle's field: ignoreInTotals true gives 0, and false
    // gives 1.
    EXPECT_EQ(hunter.InTotals, 0);
    EXPECT_EQ(hunter.Released, "2019-04-22");
    EXPECT_EQ(hunter.BadgeText, "You found a bug.");
    EXPECT_EQ(hunter.Effect, "Grants a title.");
    // Only links to web addresses are kept, with a line break between them; the mission link is
    // dropped without a trace in the text. Titles are not stored.
    EXPECT_EQ(hunter.Links, "https://homecoming.wiki/wiki/Bug_Hunter_Badge\nhttp://forums.example/bug");
    // The stored path is the part of the address after the package's folder of badge images, which
    // is also the path below a local image folder.
    EXPECT_EQ(hunter.Icon, "event/bug-hunter.png");

    const BadgeTableRow& elsewhere = RowNamed(c, "Elsewhere");
    EXPECT_EQ(elsewhere.InTotals, 1);
    EXPECT_EQ(elsewhere.Released, "");
    EXPECT_EQ(elsewhere.Icon, "");   // not one of the package's images
    EXPECT_NE(std::find(c.warnings.begin(), c.warnings.end(),
                        "badge \"elsewhere\": the icon \"https://example.org/images/badges/event/elsewhere.png\" is not"
                        " one of the package's badge images"),
              c.warnings.end());

    const BadgeTableRow& patriot = RowNamed(c, "Patriot");
    const BadgeTableRow& spy = RowNamed(c, "International Spy");
    EXPECT_EQ(patriot.Moralities, "hero vigilante");
    // Morality belongs to the badge and not to a name, so the villain name gets "hero vigilante"
    // too. Badge text and icon, in contrast, are picked for each name by its alignment: the first
    // text has no condition and goes to the hero, and the villain gets the text that asks for one.
    EXPECT_EQ(spy.Moralities, "hero vigilante");
    EXPECT_EQ(patriot.BadgeText, "For heroes.");
    EXPECT_EQ(spy.BadgeText, "For villains.");
    EXPECT_EQ(patriot.Icon, "exploration/hero.png");
    EXPECT_EQ(spy.Icon, "exploration/villain.png");
    // Only a badge whose icon varies adds to this list, one entry per variant; the two badges with
    // a single icon add none. The entries name the badge by its key "patriot" and not by one of
    // its names.
    ASSERT_EQ(c.iconVariants.size(), 2u);
    EXPECT_EQ(c.iconVariants[1].Badge, "patriot");
    EXPECT_EQ(c.iconVariants[1].Alignment, "villain");
    EXPECT_EQ(c.iconVariants[1].Icon, "exploration/villain.png");

    // A date has to be right in form and also exist: the first has a month of one digit, the
    // second has the right form but names 30 February. The flag takes only true or false, so a
    // text that reads like one is refused. Messages are compared in full.
    const std::vector<std::pair<std::string, std::string>> errors = {
        {R"("releaseDate": "2019-4-22")", "badge \"x\": the release date \"2019-4-22\" is no date of the form YYYY-MM-DD"},
        {R"("releaseDate": "2019-02-30")", "badge \"x\": the release date \"2019-02-30\" is no date of the form YYYY-MM-DD"},
        {R"("ignoreInTotals": "yes")", "badge \"x\": field \"ignoreInTotals\" is not true or false"},
        {R"("morality": "neutral")", "badge \"x\": the morality \"neutral\" is none the badge table knows"},
    };
    for (const auto& [field, message] : errors) {
        try {
            ConvertBundleText(R"({"badges": [{"key": "x", "type": "event", "name": "X", )" + field + "}]}");
            ADD_FAILURE() << "no error for " << field;
        } catch (const EngineError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    // The counterpart to the refused 30 February: 29 February is a real day in a leap year, so the
    // check must know leap years.
    EXPECT_EQ(ConvertBundleText(R"({"badges": [{"key": "x", "type": "event", "name": "X", "releaseDate": "2024-02-29"}]})")
                  .rows[0]
                  .Released,
              "2024-02-29");
}

// One row per place or step of a requirement: a list of places is one
// requirement with numbered alternatives; map numbers, counts, the text of
// each kind, the key asked for, the map marker and a monument's text.
TEST(BundleConversion, RequirementsAPlaceOrStepARow)
{
    const Conversion c = ConvertBundleText(R"({
        "zones": [{"key": "underground-nova", "name": "Underground Nova"}, {"key": "kings-row", "name": "Kings Row"}],
        "missions": [{"key": "arc", "name": "Troubled Times", "type": "story-arc"}],
        "badges": [
          {"key": "secret-prisoner", "type": "exploration", "name": "Secret Prisoner",
           "requirements": [{"key": "loc-0", "type": "location", "location": [
               {"zoneKey": "underground-nova", "coords": [-1424, 511, 1957], "icon": "badge", "iconText": "5"},
               {"zoneKey": "underground-nova", "coords": [-2192, 511, -2888], "icon": "badge", "iconText": "5"}]}]},
          {"key": "lore", "type": "history", "name": "Lore",
           "requirements": [{"key": "lore-0", "type": "monument", "notes": "By the [statue](zone://kings-row).",
              "monumentText": "Long ago...\nThe end.",
              "location": {"zoneKey": "kings-row", "coords": [-907, 97, -380], "icon": "pedestal", "iconText": "2"}}]},
          {"key": "medal", "type": "accolade", "name": "Medal", "acquisition": "Earn it.",
           "requirements": [
             {"key": "b", "type": "badge", "badgeKey": "lore"},
             {"key": "m", "type": "mission", "missionKey": "arc", "notes": "Chose to let him go."},
             {"key": "i", "type": "invention", "inventionLevel": 15, "inventionTypes": ["to-hit-debuff", "taunt"], "count": 2},
             {"key": "p", "type": "invention-plus-one"},
             {"key": "t", "type": "task", "notes": "Talk to **Nadia**.", "location": {"coords": [-1447, -3, -7093]}}]}
        ]})");
    struct Expected {
        std::string badge, requirement, kind;
        int alternative;
        std::string zone;
        std::optional<double> x;
        std::string number;
        std::optional<long long> count;
        std::string text, target, marker, inscription;
    };
    // Two alternatives, one monument and the five requirements of Medal give eight rows. An empty
    // {} is an absent number, which is not the same as 0. A badge or a mission is shown by its
    // name in the text and by its key in the target, with the mission's notes in brackets. The
    // invention's type keys are written as words, so "to-hit-debuff" becomes "To Hit Debuff". The
    // last row has coordinates but no zone and is kept, unlike in the places table.
    const std::vector<Expected> expected = {
        {"secret-prisoner", "loc-0", "location", 1, "Underground Nova", -1424, "5", {}, "", "", "badge", ""},
        {"secret-prisoner", "loc-0", "location", 2, "Underground Nova", -2192, "5", {}, "", "", "badge", ""},
        {"lore", "lore-0", "monument", 1, "Kings Row", -907, "2", {}, "By the Kings Row.", "", "pedestal",
         "Long ago...\nThe end."},
        {"medal", "b", "badge", 1, "", {}, "", {}, "Lore", "lore", "", ""},
        {"medal", "m", "mission", 1, "", {}, "", {}, "Troubled Times (Chose to let him go.)", "arc", "", ""},
        {"medal", "i", "invention", 1, "", {}, "", 2, "Level 15: To Hit Debuff, Taunt", "", "", ""},
        {"medal", "p", "invention-plus-one", 1, "", {}, "", {}, "", "", "", ""},
        {"medal", "t", "task", 1, "", -1447, "", {}, "Talk to Nadia.", "", "", ""},
    };
    // Ends the test on a wrong number of rows, since the loop reads both lists with the same
    // index.
    ASSERT_EQ(c.requirements.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const RequirementRow& r = c.requirements[i];
        const Expected& e = expected[i];
        EXPECT_EQ(r.Badge, e.badge);
        EXPECT_EQ(r.Requirement, e.requirement);
        EXPECT_EQ(r.Kind, e.kind);
        EXPECT_EQ(r.Alternative, e.alternative);
        EXPECT_EQ(r.Zone, e.zone);
        EXPECT_EQ(r.X, e.x);
        EXPECT_EQ(r.Number, e.number);
        EXPECT_EQ(r.Count, e.count);
        EXPECT_EQ(r.Text, e.text);
        EXPECT_EQ(r.Target, e.target);
        EXPECT_EQ(r.Marker, e.marker);
        EXPECT_EQ(r.Inscription, e.inscription);
    }
    // The expected rows hold only X, so one Y and one Z are checked here. The second of the two
    // places shows that each alternative keeps its own coordinates.
    EXPECT_EQ(c.requirements[0].Y, 511);
    EXPECT_EQ(c.requirements[1].Z, -2888);

    // A requirement without a key is named by its place among the badge's requirements.
    const Conversion keyless = ConvertBundleText(R"({"badges": [{"key": "x", "type": "event", "name": "X",
        "requirements": [{"key": "a", "type": "task"}, {"type": "task", "notes": "Second."}]}]})");
    ASSERT_EQ(keyless.requirements.size(), 2u);
    // The requirement is second in the list and is counted from 1, so its name is "2". Its
    // neighbour has a key and gets no warning, so the list of warnings holds this single one.
    EXPECT_EQ(keyless.requirements[1].Requirement, "2");
    EXPECT_EQ(keyless.requirements[1].Text, "Second.");
    EXPECT_EQ(keyless.warnings, V{"badge \"x\": requirement 2 has no key; it is named \"2\""});

    for (const auto& [req, message] : std::vector<std::pair<std::string, std::string>>{
             {R"({"key": "c", "type": "invention", "count": -1})",
              "badge \"x\": the count -1 of requirement \"c\" is not a whole number of 0 or more"},
             {R"({"key": "b", "type": "badge", "badgeKey": "nobody"})", "badge \"x\": requires the unknown badge \"nobody\""},
         }) {
        try {
            // Each requirement is put into the same small event badge. The unknown badge is thus
            // refused for a type other than accolade too.
            ConvertBundleText(R"({"badges": [{"key": "x", "type": "event", "name": "X", "requirements": [)" + req
                              + "]}]}");
            ADD_FAILURE() << "no error for " << req;
        } catch (const EngineError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

// The icons are read from the image folder once per path; a path without
// its image, or a file that is no PNG, leaves the rows naming it without an
// icon; the new tables and columns as the program reads them.
TEST(BadgeTableWriter, WritesRequirementsIconsAndTheNewColumns)
{
    test::TestWorkspace ws;
    // Eight bytes of PNG signature and six more, 14 in all, which the last queries count again.
    // The lengths are given because the second part begins with a zero byte, at which a string
    // built from the bare literal would end. The rest is no picture, so the reader can only be
    // judging by the start of the file.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\x01rest", 6);
    ws.MakeDirectory("images");
    ws.MakeDirectory("images/exploration");
    ws.Write("images/exploration/hero.png", png);
    // The name ends in .png but the content does not begin like a PNG, so the name alone must not
    // be enough.
    ws.Write("images/exploration/villain.png", "GIF89a, not a PNG");
    Conversion c = ConvertBundleText(R"({
        "badges": [
          {"key": "patriot", "type": "exploration", "morality": "heroic", "releaseDate": "2004-04-28",
           "name": [{"value": "Patriot", "alignment": "hero"}, {"value": "International Spy", "alignment": "villain"}],
           "icon": [{"alignment": "hero", "value": "https://n15g.github.io/coh-content-db-homecoming/images/badges/exploration/hero.png"},
                    {"alignment": "villain", "value": "https://n15g.github.io/coh-content-db-homecoming/images/badges/exploration/villain.png"}],
           "requirements": [{"key": "loc-0", "type": "location", "location": [{"zoneKey": "z", "coords": [1.5, 2, 3], "iconText": "7"}]}]},
          {"key": "gone", "type": "event", "name": "Gone", "ignoreInTotals": true,
           "icon": "https://n15g.github.io/coh-content-db-homecoming/images/badges/event/gone.png",
           "requirements": [{"key": "i", "type": "invention", "count": 3}]}
        ]})");
    // ReadIcons changes the Conversion it is given: it empties the icon of each row and variant
    // whose image cannot be used and adds a warning. It must therefore run before WriteBadgeTable,
    // or the table would name icons that it does not hold. Of the three paths in the bundle only
    // the hero's is left.
    const std::vector<IconRow> icons = ReadIcons(ws.Path("images"), c);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].Path, "exploration/hero.png");
    EXPECT_EQ(icons[0].Png, png);
    EXPECT_EQ(RowNamed(c, "Patriot").Icon, "exploration/hero.png");
    EXPECT_EQ(RowNamed(c, "International Spy").Icon, "");
    EXPECT_EQ(RowNamed(c, "Gone").Icon, "");
    EXPECT_EQ(c.iconVariants[1].Icon, "");
    // The villain's icon is named by a row and by an icon variant, but its path is looked at once
    // and so gives one warning.
    for (const char* warning : {"the icon \"exploration/villain.png\" is no PNG image",
                                "the icon \"event/gone.png\" is not among the badge images"})
        EXPECT_EQ(std::count(c.warnings.begin(), c.warnings.end(), warning), 1) << warning;

    WriteBadgeTable("default.sqlite", c, icons);
    BadgeDatabase data;
    data.OpenDatabase();
    // Runs a query and collates its column r, so each statement below has to give its result that
    // name. badgeRows is closed again before the lambda returns, which leaves it ready for the
    // next statement.
    auto rows = [&](const std::string& sql) {
        V out;
        data.badgeRows.SetStatement(sql);
        data.badgeRows.Open();
        for (data.badgeRows.First(); !data.badgeRows.Eof(); data.badgeRows.Next())
            out.push_back(data.badgeRows.FieldText("r"));
        data.badgeRows.Close();
        return out;
    };
    // In SQLite a NULL joined with || makes the whole result NULL. The rows with no icon or
    // release date still show their other columns, so these two are stored as empty text. Patriot
    // does not say whether it counts in totals, and the default is 1.
    EXPECT_EQ(rows("select Badge || '|' || Moralities || '|' || InTotals || '|' || Released || '|' || Icon as r"
                   " from badges order by rowid"),
              (V{"Patriot|hero vigilante|1|2004-04-28|exploration/hero.png",
                 "International Spy|hero vigilante|1|2004-04-28|", "Gone|hero vigilante villain rogue resistance loyalist|0||"}));
    // The coordinate and the count can be NULL, so ifnull replaces them before the parts are
    // joined; otherwise one missing number would blank the whole line. In the second row zone, X
    // and map number are empty, which gives the four bars in a row before the count 3.
    EXPECT_EQ(rows("select Badge || '|' || Requirement || '|' || Kind || '|' || Alternative || '|' || Zone || '|' ||"
                   " ifnull(X, '') || '|' || Number || '|' || ifnull(Count, 'none') as r from requirements order by rowid"),
              (V{"patriot|loc-0|location|1|z|1.5|7|none", "gone|i|invention|1||||3"}));
    // Rows with an empty icon find no partner in the icons table, so only Patriot is left. The
    // length of 14 shows that the image is stored as a blob: as text it would be counted only up
    // to the zero byte after the signature, giving 8.
    EXPECT_EQ(rows("select b.Badge || '|' || length(i.Png) as r from badges b join icons i on i.Path = b.Icon"),
              (V{"Patriot|14"}));
    // The villain's variant keeps its row although its image was no PNG; only the path in it is
    // empty.
    EXPECT_EQ(rows("select Badge || '|' || Alignment || '|' || Icon as r from badgeicons order by rowid"),
              (V{"patriot|hero|exploration/hero.png", "patriot|villain|"}));
    data.CloseDatabase();

    // Without an image folder no icon is read.
    Conversion none = ConvertBundleText(R"({"badges": [{"key": "a", "type": "event", "name": "A",
        "icon": "https://n15g.github.io/coh-content-db-homecoming/images/badges/event/a.png"}]})");
    // An empty folder name gives no icons, and the row's path is emptied too, so that the table
    // names no image it lacks.
    EXPECT_TRUE(ReadIcons("", none).empty());
    EXPECT_EQ(none.rows[0].Icon, "");
}
