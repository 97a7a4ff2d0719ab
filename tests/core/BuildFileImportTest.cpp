// A character's build save file: its shape with either line end, a trailing
// empty line or none, a byte-order mark; the import's pane and list bytes;
// files that are no build file; and Parse Chatfile telling the two kinds of
// file apart by their whole shape.
#include "badgedb/BadgeDatabase.h"
#include "savedbuild/BuildFile.h"
#include "savedbuild/BuildFileImport.h"
#include "import/ChatImport.h"
#include "import/FileImport.h"
#include "import/FileKind.h"
#include "host/Directories.h"
#include "host/EngineError.h"
#include "host/LinesPane.h"
#include "host/OrphanOwnerChooser.h"
#include "support/TestWorkspace.h"
#include "text/FileSystem.h"

#include <gtest/gtest.h>

using namespace hl;
using hl::test::ChatLine;
using hl::test::CrLf;
using V = std::vector<std::string>;

namespace {

// Stands in for the user's choice and always names no owner, so an import can run without asking.
class NoOrphans : public OrphanOwnerChooser {
public:
    std::optional<std::string> ChooseOrphanOwner(const V&, const std::string&) override { return std::nullopt; }
};

// The head of a build file as the game writes it: the character, a few
// powers with their enhancement slots, and the rule before the badges.
const V BuildFileHead = {
    "Mr. O'Neil-Smith: Level 1 Science Class_Stalker",
    "",
    "Character Profile:",
    "------------------",
    "Level 1: Inherent Inherent Brawl",
    "\tEMPTY",
    "Level 1: Inherent Inherent Sprint",
    "\tEMPTY",
    "Level 2: Inherent Fitness Health",
    "\tEMPTY",
    "\tEMPTY",
    "------------------",
    "Badges Earned:",
    "------------------",
};

// Twelve ids, of which seven are known. One is in the list already and two share a display name,
// which leaves five new entries. The other five are unknown, with the id repeated in lower case
// counted twice.
const V GameIds = {
    "BloodyBayTour1",   // already in the list
    "LEVEL10",
    "P_Level_10",       // the Praetorian name of the same badge
    "Siren'sCall",
    "P_DVDEdition",     // not the badge of "DVDEdition"
    "ArchitectCustomKills50",
    "P_BloodyBayTour1",   // no Praetorian id of a known badge: unknown
    "architectcustomkills50",
    "DVDEdition",
    "Dj_On_Patrol",
    "BloodyBayTour2",
    "Tough",
};

// Lines joined with `lineEnd` after each but the last, which has `lastEnd`.
std::string Joined(const V& lines, const std::string& lineEnd, const std::string& lastEnd)
{
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i)
        out += lines[i] + (i + 1 == lines.size() ? lastEnd : lineEnd);
    return out;
}

// The first list is taken by value, so the shared constants passed in stay unchanged.
V Concat(V a, const V& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class BuildFileImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first field is the badge's own name and the second its display name, which several
        // rows may share. The pane shows the first, while the character's list stores the second.
        ws.WriteBadgeDatabase({
            {"Lobbyist", "Lobbyist / Crooked Politician", "Exploration", "", ""},
            {"Crooked Politician", "Lobbyist / Crooked Politician", "Exploration", "", ""},
            {"Protector of Innocents", "Protector of Innocents / Soldier / Praetorian Professional", "Achievement", "", ""},
            {"Praetorian Professional", "Protector of Innocents / Soldier / Praetorian Professional", "Achievement", "", ""},
            {"Siren's Song", "Siren's Song / Raider", "Achievement", "", ""},
            {"Praetoria's Son", "Praetoria's Son / Praetoria's Daughter", "Accolade", "", ""},
            {"V.I.P.", "V.I.P. / Destined One", "Accolade", "", ""},
            {"Patroller", "Patroller / Criminal", "Day Job", "", ""},
            {"Tough", "Tough", "Defeat", "", ""},
        });
        // An id leads to a badge name, which must then be found in the badge table. Ids match
        // without regard to case: the file's "LEVEL10" and "Dj_On_Patrol" find "Level10" and
        // "DJ_On_Patrol".
        ws.WriteGameIds({{"BloodyBayTour1", "Lobbyist"},
                         {"Level10", "Protector of Innocents"},
                         {"P_Level_10", "Praetorian Professional"},
                         {"Siren'sCall", "Siren's Song"},
                         {"P_DVDEdition", "Praetoria's Son"},
                         {"DVDEdition", "V.I.P."},
                         {"DJ_On_Patrol", "Patroller"},
                         {"P_DJ_On_Patrol", "Patroller"},
                         // Names no row of the badge table: unknown.
                         {"Tough", "Toughness"}});
        ws.MakeDirectory("Out");
        dirs.OutputDir = ws.Path("Out");
    }

    test::TestWorkspace ws;
    Directories dirs;
    BadgeDatabase data;
    LinesPane pane;
    NoOrphans chooser;
};

} // namespace

TEST_F(BuildFileImportTest, KnownIdsAddTheirDisplayNamesToTheListOfALoginOfThatName)
{
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* what;
        std::string bytes;
    };
    const V lines = Concat(BuildFileHead, GameIds);
    std::string mixed;
    // Lines with an even index end in LF and those with an odd one in CR LF, so both kinds occur
    // in the head as well as among the ids.
    for (size_t i = 0; i < lines.size(); ++i)
        mixed += lines[i] + (i % 2 ? "\r\n" : "\n");
    // The three forms must give the same result. The empty last line of the second may not count
    // as an id, and the mark at the start of the third may not become part of the character's
    // name.
    const Case cases[] = {
        {"LF, no trailing line end", Joined(lines, "\n", "")},
        {"CR LF, then an empty line", Joined(lines, "\r\n", "\r\n\r\n")},
        {"byte-order mark, CR LF and LF", bom + mixed},
    };
    // The lines follow the order of the file. A known id is shown even when its badge is already
    // in the list, as "Lobbyist" is, but the second spelling of "ArchitectCustomKills50" gets no
    // line of its own. It still counts in the last line, so 5 unknown stands under four unknown
    // lines.
    const V expectedPane = {
        "Starting badges for Mr. O'Neil-Smith",
        "Lobbyist",
        "Protector of Innocents",
        "Praetorian Professional",
        "Siren's Song",
        "Praetoria's Son",
        "Unknown game badge id \"ArchitectCustomKills50\"",
        "Unknown game badge id \"P_BloodyBayTour1\"",
        "V.I.P.",
        "Patroller",
        "Unknown game badge id \"BloodyBayTour2\"",
        "Unknown game badge id \"Tough\"",
        "12 game badge ids in the file, 5 new to the list, 5 unknown",
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        // The list is written anew for each form, because the import before it has already added
        // the five badges. The file's name is the character's name without the full stop and the
        // apostrophe.
        ws.Write("Out/Mr ONeil-Smith.txt", "Lobbyist / Crooked Politician\r\nZeta\r\n");
        ws.Write("Mr O'Neil-Smith.txt", tc.bytes);
        // The kind is asserted first, so that a file taken for a chat log stops the test here and
        // not in a confusing comparison of panes.
        ASSERT_EQ(IdentifyFile(ws.Path("Mr O'Neil-Smith.txt")).kind, FileKind::BuildFile);

        // An import starts with an empty pane, so this line must be gone afterwards.
        pane.AppendOutputLine("old content");
        FileImport import(data, pane, chooser, dirs);
        import.ImportFile(ws.Path("Mr O'Neil-Smith.txt"));
        EXPECT_EQ(pane.Lines(), expectedPane);
        // Seven entries, sorted: the two from before and five new ones. "Zeta" is in no table and
        // is kept all the same.
        EXPECT_EQ(ws.Read("Out/Mr ONeil-Smith.txt"), CrLf({"Lobbyist / Crooked Politician", "Patroller / Criminal",
                                                           "Praetoria's Son / Praetoria's Daughter",
                                                           "Protector of Innocents / Soldier / Praetorian Professional",
                                                           "Siren's Song / Raider", "V.I.P. / Destined One", "Zeta"}));
        // The import leaves the database closed when it is done.
        EXPECT_FALSE(data.Connected());
    }

    // A login of that name continues the same list; a second import adds nothing.
    ws.Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Mr. O'Neil-Smith!"),
                               ChatLine("Congratulations! You earned the Tough badge.")}));
    // The login in the chat log carries the full name with its punctuation and must lead to the
    // same list file. The log adds one badge, "Tough".
    ChatImport import(data, pane, chooser, dirs);
    import.ParseChatFile(ws.Path("chat.txt"));
    BuildFileImport(data, pane, dirs).ImportFile(ws.Path("Mr O'Neil-Smith.txt"));
    // The id "Tough" is still unknown although the list now holds the badge "Tough": its id row
    // names "Toughness", which the badge table does not have.
    EXPECT_EQ(pane.Lines().back(), "12 game badge ids in the file, 0 new to the list, 5 unknown");
    EXPECT_EQ(ws.Read("Out/Mr ONeil-Smith.txt"),
              CrLf({"Lobbyist / Crooked Politician", "Patroller / Criminal", "Praetoria's Son / Praetoria's Daughter",
                    "Protector of Innocents / Soldier / Praetorian Professional", "Siren's Song / Raider", "Tough",
                    "V.I.P. / Destined One", "Zeta"}));
}

TEST_F(BuildFileImportTest, AFileThatIsNoBuildFileIsRefusedWithNothingWritten)
{
    const V ids = {"BloodyBayTour1"};
    V noProfile = Concat(BuildFileHead, ids);
    // Index 2 is the "Character Profile:" line, so its rule line now follows the empty line
    // directly.
    noProfile.erase(noProfile.begin() + 2);
    // Dropping the last two lines removes "Badges Earned:" and its rule but leaves the two earlier
    // rules, which must not be enough.
    V noBadges(BuildFileHead.begin(), BuildFileHead.end() - 2);
    V noRule = Concat(V(BuildFileHead.begin(), BuildFileHead.end() - 1), ids);
    struct Case {
        V lines;
        const char* fault;
    };
    // Four of the cases replace only the first line and keep the rest valid: a chat line, a level
    // that is no number, an empty name, and an archetype without "Class_". So the first line alone
    // must cause the refusal.
    const Case cases[] = {
        {{}, "it is empty"},
        {Concat({ChatLine("Welcome to City of Heroes, Rex")}, Concat(V(BuildFileHead.begin() + 1, BuildFileHead.end()), ids)),
         "its first line is not of the form \"NAME: Level N ORIGIN Class_ARCHETYPE\""},
        {Concat({"Rex: Level one Science Class_Stalker"}, Concat(V(BuildFileHead.begin() + 1, BuildFileHead.end()), ids)),
         "its first line is not of the form"},
        {Concat({": Level 1 Science Class_Stalker"}, Concat(V(BuildFileHead.begin() + 1, BuildFileHead.end()), ids)),
         "its first line is not of the form"},
        {Concat({"Rex: Level 1 Science Stalker"}, Concat(V(BuildFileHead.begin() + 1, BuildFileHead.end()), ids)),
         "its first line is not of the form"},
        {noProfile, "no \"Character Profile:\" line follows its first line"},
        {noBadges, "it has no \"Badges Earned:\" line"},
        {noRule, "no rule line follows its \"Badges Earned:\" line"},
    };
    // Taken before the first attempt and compared after each one, so a list file that was created
    // or changed would show.
    const auto before = test::SnapshotFiles(ws.Path("Out"));
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.fault);
        ws.Write("build.txt", CrLf(tc.lines));
        // The two entry points differ: ReadIfBuildFile answers with an empty optional and does not
        // throw, while ImportFile throws an error that gives the reason.
        EXPECT_FALSE(ReadIfBuildFile(ws.Path("build.txt")).has_value());
        try {
            BuildFileImport(data, pane, dirs).ImportFile(ws.Path("build.txt"));
            ADD_FAILURE() << "no error";
        } catch (const EngineError& e) {
            const std::string prefix = QuotedPath(ws.Path("build.txt")) + " is not a build file saved by the game: ";
            // Finding the text at position 0 makes this a test of how the message begins, so a
            // case may give just the start of its reason.
            EXPECT_EQ(std::string(e.what()).rfind(prefix + tc.fault, 0), 0u) << e.what();
        }
        EXPECT_EQ(test::SnapshotFiles(ws.Path("Out")), before);
    }

    // A file that is missing or a directory, and a database without game ids.
    ws.MakeDirectory("folder.txt");
    for (const char* name : {"missing.txt", "folder.txt"}) {
        EXPECT_FALSE(ReadIfBuildFile(ws.Path(name)).has_value()) << name;
        try {
            BuildFileImport(data, pane, dirs).ImportFile(ws.Path(name));
            ADD_FAILURE() << "no error for " << name;
        } catch (const EngineError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to open file " + QuotedPath(ws.Path(name)));
        }
    }
    ws.Write("build.txt", CrLf(Concat(BuildFileHead, ids)));
    // The build file is valid this time. Writing the badge database again without WriteGameIds
    // leaves it with no ids, and that alone makes the import fail.
    ws.WriteBadgeDatabase({{"Lobbyist", "Lobbyist", "Exploration", "", ""}});
    try {
        BuildFileImport(data, pane, dirs).ImportFile(ws.Path("build.txt"));
        ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("The badge database holds no game badge ids", 0), 0u) << e.what();
    }
    EXPECT_EQ(test::SnapshotFiles(ws.Path("Out")), before);
    // The database must also be closed after an import that ended in an exception.
    EXPECT_FALSE(data.Connected());
}

// A chat log is a chat log though a player's text has the build file's lines.
TEST_F(BuildFileImportTest, AChatLogWithBuildFileLinesStaysAChatLog)
{
    // This database has no game ids, so a log wrongly handled as a build file would end in an
    // error.
    ws.WriteBadgeDatabase({{"Lobbyist", "Lobbyist / Crooked Politician", "Exploration", "", ""}});
    const V logs[] = {
        {ChatLine("[Local] Rex: Level 1 Science Class_Stalker"), ChatLine("[Local] Rex: Character Profile:"),
         ChatLine("[Local] Rex: Badges Earned:"), ChatLine("[Local] Rex: ------------------"),
         ChatLine("Welcome to City of Heroes, Rex"), ChatLine("Congratulations! You earned the Lobbyist badge.")},
        // The first line alone of a build file's form, then a chat log.
        {"Rex: Level 1 Science Class_Stalker", "", ChatLine("Welcome to City of Heroes, Rex"),
         ChatLine("Congratulations! You earned the Lobbyist badge."), "Character Profile:", "Badges Earned:",
         "------------------"},
    };
    for (const auto& log : logs) {
        SCOPED_TRACE(log.front());
        ws.Write("chat.txt", CrLf(log));
        // The list is emptied for each log, since the first one leaves "Lobbyist" in it.
        ws.Write("Out/Rex.txt", "");
        EXPECT_EQ(IdentifyFile(ws.Path("chat.txt")).kind, FileKind::ChatLog);
        FileImport import(data, pane, chooser, dirs);
        import.ImportFile(ws.Path("chat.txt"));
        EXPECT_EQ(pane.Lines(), (V{"Starting badges for Rex", "Lobbyist"}));
        EXPECT_EQ(ws.Read("Out/Rex.txt"), "Lobbyist / Crooked Politician\r\n");
    }
}
