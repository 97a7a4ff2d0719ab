// The line grammar: markers at fixed places, the seven dropped bytes of a
// badge line, the title suffix, the name filter and badge list file names.
#include "chatlog/ChatLine.h"
#include "lists/ListNames.h"
#include "text/FileSystem.h"

#include <gtest/gtest.h>

using namespace hl;

namespace {

// Twenty bytes with the trailing blank. The markers are looked for right behind them, so the rows
// that put one byte too many after the stamp, or cut one from its front, expect no match.
const std::string Stamp = "2019-06-15 20:01:02 ";

struct LineCase {
    std::string line;
    // No value means the marker was not found; an empty string means it was found with nothing
    // usable behind it. The rows keep the two apart: a login of four blanks is trimmed to "", not
    // to no value.
    std::optional<std::string> login;
    // The key is what follows the marker less its last seven bytes, whatever they are: "Alpha Beta
    // badge." gives "Alpha Beta", the cut-off "Alpha Beta" gives "Alp", and seven bytes or fewer
    // give "".
    std::optional<std::string> badge;
    // Not compared in rows that expect a badge, so {} there does not claim that the title test
    // fails.
    std::optional<std::string> title;
};

// Copies the viewed text so that both sides of a comparison have the same type; no value stays no
// value and does not become "".
std::optional<std::string> ToString(std::optional<std::string_view> v)
{
    return v ? std::optional<std::string>(std::string(*v)) : std::nullopt;
}

} // namespace

TEST(ChatLine, RecognisesEachKindOfLineAtFixedPlaces)
{
    const std::vector<LineCase> cases = {
        {"", {}, {}, {}},
        {Stamp, {}, {}, {}},
        {"short", {}, {}, {}},
        {Stamp + "Welcome to City of Heroes, Rex", "Rex", {}, {}},
        {Stamp + "Now entering the Rogue Isles, Dr. Who  ", "Dr. Who", {}, {}},
        {Stamp + "Welcome to City of Heroes,    ", "", {}, {}},
        {Stamp + "welcome to City of Heroes, Rex", {}, {}, {}},
        {Stamp + " Welcome to City of Heroes, Rex", {}, {}, {}},
        {Stamp + "XWelcome to City of Heroes, Rex", {}, {}, {}},
        {Stamp.substr(1) + "Welcome to City of Heroes, Rex", {}, {}, {}},
        {Stamp + "Congratulations! You earned the Alpha Beta badge.", {}, "Alpha Beta", {}},
        {Stamp + "Congratulations! You earned the Alpha Beta", {}, "Alp", {}},
        {Stamp + "Congratulations! You earned the  badge.", {}, "", {}},
        {Stamp + "Congratulations! You earned the 1234567", {}, "", {}},
        {Stamp + "Congratulations! You earned the ", {}, "", {}},
        {Stamp + "Alpha Beta has been selected as new title.", {}, {}, "Alpha Beta"},
        {Stamp + "Alpha Beta has been selected as new title. ", {}, {}, {}},
        {Stamp + " has been selected as new title.", {}, {}, ""},
        {Stamp + "Congratulations! You earned the X badge. has been selected as new title.", {},
         "X badge. has been selected as new", {}},
        {Stamp + "Welcome to City of Heroes, Rex has been selected as new title.",
         "Rex has been selected as new title.", {}, "Welcome to City of Heroes, Rex"},
        {Stamp + "Welcome to City of Heroes, R\xC3\xA9x\xFF", "R\xC3\xA9x\xFF", {}, {}},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since all rows share the same checks.
        SCOPED_TRACE(c.line);
        // A view, valid here because c.line belongs to the table, which outlives the loop body.
        std::string_view text = ChatText(c.line);
        EXPECT_EQ(ToString(LoginName(text)), c.login);
        EXPECT_EQ(ToString(BadgeKey(text)), c.badge);
        // The import makes the title test only when the badge test failed;
        // here it is checked on its own.
        if (!c.badge) {
            EXPECT_EQ(ToString(TitleKey(text)), c.title);
        }
        // What an import takes: a badge line with an empty key counts for
        // nothing (and no title test follows it), as does a filtered title.
        const ChatTextMeaning meaning = RecogniseChatText(text);
        const bool badge = c.badge && !c.badge->empty();
        const bool title = !c.badge && c.title && NameFilter(*c.title);
        // One field carries both kinds of key, and the title flag tells them apart: "Alpha Beta
        // has been selected as new title." gives the key "Alpha Beta" with the flag set. An empty
        // badge key gives no value.
        EXPECT_EQ(ToString(meaning.badge), badge ? c.badge : title ? c.title : std::nullopt);
        EXPECT_EQ(meaning.title, title);
    }
}

TEST(ChatLine, NameFilterRejectsEmptyDotAndRejectPrefix)
{
    EXPECT_FALSE(NameFilter(""));
    EXPECT_FALSE(NameFilter("."));
    EXPECT_FALSE(NameFilter("Reject Alpha"));
    // The rejected prefix includes its blank and is case-sensitive, so "Reject" alone and "reject
    // alpha" pass below.
    EXPECT_FALSE(NameFilter("Reject "));
    EXPECT_TRUE(NameFilter("reject alpha"));
    EXPECT_TRUE(NameFilter("Reject"));
    EXPECT_TRUE(NameFilter("Alpha."));
    // The dot is rejected as a whole name, not as a part of one.
    EXPECT_TRUE(NameFilter(".."));
}

TEST(ChatLine, FileNameFormDropsTheTwentyOneCharacters)
{
    EXPECT_EQ(FileNameForm("Dr. Who [Test]_1"), "Dr Who Test1");
    EXPECT_EQ(FileNameForm("!\"#$%&'()*,./:;@[]^_|"), "");
    // The backslash is not among the dropped characters, and bytes above ASCII stay as they are.
    EXPECT_EQ(FileNameForm("a-b+c<=>?\\`{}~ \xC3\xA9"), "a-b+c<=>?\\`{}~ \xC3\xA9");
    // A second pass changes nothing, so a name already in this form can be passed in again.
    EXPECT_EQ(FileNameForm(FileNameForm("Dr. Who")), FileNameForm("Dr. Who"));
}

TEST(ChatLine, BadgeListPathStaysDirectlyInTheDirectory)
{
    const std::string sep(1, PathSeparator);
    EXPECT_EQ(BadgeListPath("", "Rex"), "Rex.txt");
    EXPECT_EQ(BadgeListPath("out", "Rex"), "out" + sep + "Rex.txt");
    EXPECT_EQ(BadgeListPath("out" + sep, "Rex"), "out" + sep + "Rex.txt");
    // A closing "/" counts as a separator on every system, so no second one is added.
    EXPECT_EQ(BadgeListPath("C:/Out/", "Rex"), "C:/Out/Rex.txt");
    // FileNameForm keeps a backslash, so the path needs this further removal to stay in the
    // directory.
    EXPECT_EQ(BadgeListPath("out", "Rex\\Sub"), "out" + sep + "RexSub.txt");
    // With dots and slashes gone, nothing is left that could climb out of "out".
    EXPECT_EQ(BadgeListPath("out", "../../etc/passwd"), "out" + sep + "etcpasswd.txt");
    EXPECT_EQ(BadgeListPath("out", "   "), "out" + sep + "   .txt");
    EXPECT_EQ(BadgeListPath("out", "Dr. Who"), "out" + sep + "Dr Who.txt");
}

TEST(ChatLine, TimeStampColumnIsTold)
{
    const struct {
        const char* line;
        bool stamped;
    } cases[] = {
        {"2019-06-15 20:01:02 Welcome to City of Heroes, Rex", true},
        {"2019-06-15 20:01:02 ", true},
        {"2019-06-15 20:01:02", false},          // no blank after it
        {"2019-06-15T20:01:02 text", false},
        {"2019/06/15 20:01:02 text", false},
        {"20I9-06-15 20:01:02 text", false},
        {"Alpha Medal", false},
        {"", false},
        {" 2019-06-15 20:01:02 text", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BeginsWithTimeStamp(c.line), c.stamped) << c.line;
}

TEST(ChatLine, LinesLookLikeAChatLogWhenHalfOfThemAreStamped)
{
    // Matches none of the login, badge or title markers: the stamp alone makes a line count.
    const std::string stamped = "2019-06-15 20:01:02 [Local] Joker: hi";
    const struct {
        std::vector<std::string> lines;
        bool chatLog;
    } cases[] = {
        {{}, false},
        {{"Alpha Medal", "Beta Medal"}, false},
        {{stamped}, true},
        {{stamped, "a line the game wrapped"}, true},
        {{stamped, "Alpha Medal", "Beta Medal"}, false},
        {{"Alpha Medal", stamped, stamped}, true},
    };
    // Exactly half is enough: one stamped line of two passes, one of three does not. An empty list
    // is no chat log, although none of its lines lacks a stamp.
    for (const auto& c : cases)
        EXPECT_EQ(LooksLikeChatLog(c.lines), c.chatLog) << c.lines.size();
}
