// The chat file import in both entry modes: the worked example, orphans,
// the login steps, failures and what they leave behind.
#include "badgedb/BadgeDatabase.h"
#include "import/ChatImport.h"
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

// Stands in for the user's choice. It hands back the prepared answer and keeps what it was asked,
// so a test can check both whether it was called and what was offered.
class ScriptedChooser : public OrphanOwnerChooser {
public:
    // Empty means the user cancelled, which is also the state a test starts with.
    std::optional<std::string> answer;
    int calls = 0;
    V offered;
    std::string directory;

    std::optional<std::string> ChooseOrphanOwner(const V& orphans, const std::string& dir) override
    {
        ++calls;
        offered = orphans;
        directory = dir;
        return answer;
    }
};

class ChatImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The chat names a badge by its key, such as Alpha, while the list stores the display
        // name, Alpha Medal. The pane shows the key, so the expected lines and the expected files
        // differ.
        ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""}, {"Beta", "Beta Medal", "History", "", ""}});
        ws.MakeDirectory("Out");
        // Set after the import was built with dirs. Later tests change the directory again and
        // expect the import to follow, so it must not work from a copy taken at construction.
        dirs.OutputDir = ws.Path("Out");
    }

    std::string Out(const std::string& name) const { return BadgeListPathIn(name); }
    std::string BadgeListPathIn(const std::string& fileName) const
    {
        // Built as the import's messages show it, separator included, because those messages are
        // compared as whole lines.
        return WithTrailingSeparator(dirs.OutputDir) + fileName;
    }

    // The chat log of the worked example.
    void WriteWorkedExample()
    {
        // The file is named without the dot that the login line carries, "Dr. Who". The first
        // award comes before any login and therefore has no owner.
        ws.Write("Out/Dr Who.txt", "Zeta\r\n");
        ws.Write("chat.txt", CrLf({ChatLine("Congratulations! You earned the Alpha badge."),
                                   ChatLine("Welcome to City of Heroes, Rex"),
                                   ChatLine("Congratulations! You earned the Gamma badge."),
                                   ChatLine("Now entering the Rogue Isles, Dr. Who"),
                                   ChatLine("Alpha has been selected as new title.")}));
    }

    test::TestWorkspace ws;
    Directories dirs;
    BadgeDatabase data;
    LinesPane pane;
    ScriptedChooser chooser;
    ChatImport import{data, pane, chooser, dirs};
};

} // namespace

TEST_F(ChatImportTest, CarryOverWorkedExample)
{
    WriteWorkedExample();
    pane.AppendOutputLine("path line");
    // The result is the character to hand to the next chat log, in file-name form. The empty
    // second argument means that no character is carried in.
    EXPECT_EQ(import.ParseChatLog(ws.Path("chat.txt"), "", false), "Dr Who");
    // ParseChatLog adds to the pane instead of clearing it, so "path line" stays on top. The error
    // for Gamma comes before the log of this file, although Gamma was met in the middle of it. Rex
    // is saved when the next login takes over, Dr. Who at the end of the file.
    EXPECT_EQ(pane.Lines(), (V{"path line", "ERROR Gamma badge not found.", "Alpha", "Starting badges for Rex", "Gamma",
                              "Saving badgelist " + Out("Rex.txt"), "Starting badges for Dr. Who",
                              "Loading badge list " + Out("Dr Who.txt"), "Alpha", "Saved badges to " + Out("Dr Who.txt")}));
    // A key the database does not know is stored as it stands. The Alpha award from before the
    // login is not here: without a carried character it goes to nobody in this mode.
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Gamma\r\n");
    EXPECT_EQ(ws.Read("Out/Dr Who.txt"), "Alpha Medal\r\nZeta\r\n");
    // Orphans are offered by ParseChatFile alone; ParseChatLog does not ask.
    EXPECT_EQ(chooser.calls, 0);
    EXPECT_FALSE(data.Connected());
}

TEST_F(ChatImportTest, ParseChatFileWorkedExampleOffersOrphans)
{
    WriteWorkedExample();
    ws.Write("Out/Sub/Alice.txt", "Beta Medal\r\n");
    pane.AppendOutputLine("old content");

    chooser.answer = std::nullopt;
    import.ParseChatFile(ws.Path("chat.txt"));
    // ParseChatFile clears the pane first and writes no lines about loading or saving lists,
    // unlike the carry-over mode.
    EXPECT_EQ(pane.Lines(), (V{"ERROR Gamma badge not found.", "Alpha", "Starting badges for Rex", "Gamma",
                              "Starting badges for Dr. Who", "Alpha", "Canceled adding orphaned badges."}));
    // Orphans are offered by display name, which is also the form a list stores.
    EXPECT_EQ(chooser.offered, V{"Alpha Medal"});
    EXPECT_EQ(chooser.directory, WithTrailingSeparator(dirs.OutputDir));

    // Accepting a name listed from a subdirectory merges into that very
    // file: the character keeps one list.
    chooser.answer = "Alice";
    import.ParseChatFile(ws.Path("chat.txt"));
    EXPECT_EQ(pane.Lines().back(), "Adding orphaned badges to Alice");
    EXPECT_FALSE(ws.Exists("Out/Alice.txt"));
    EXPECT_EQ(ws.Read("Out/Sub/Alice.txt"), "Alpha Medal\r\nBeta Medal\r\n");

    // Accepting an existing character merges into its list.
    ws.Write("Out/Rex.txt", "Beta Medal\r\nalpha medal\r\n");
    ws.Write("orphans.txt", CrLf({ChatLine("Congratulations! You earned the Alpha badge."),
                                  ChatLine("Congratulations! You earned the Beta badge.")}));
    chooser.answer = "Rex";
    import.ParseChatFile(ws.Path("orphans.txt"));
    EXPECT_EQ(chooser.offered, (V{"Alpha Medal", "Beta Medal"}));
    EXPECT_EQ(pane.Lines(), (V{"Alpha", "Beta", "Adding orphaned badges to Rex"}));
    // "alpha medal" was there already and counts as the same entry, so the list keeps its
    // spelling. The file is put in order all the same.
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "alpha medal\r\nBeta Medal\r\n");
}

TEST_F(ChatImportTest, RepeatsTitlesAndFilteredTitles)
{
    // Awards and titles both count as proof of a badge, so Beta is owned through its title alone.
    // The titles ".", "Reject Beta" and the empty one are filtered and leave neither a pane line
    // nor an entry. Other chat, an empty line and a single letter are passed over.
    ws.Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex"),
                               ChatLine("Congratulations! You earned the Alpha badge."),
                               ChatLine("Congratulations! You earned the Alpha badge."),
                               ChatLine("Alpha has been selected as new title."),
                               ChatLine(". has been selected as new title."),
                               ChatLine("Reject Beta has been selected as new title."),
                               ChatLine(" has been selected as new title."),
                               ChatLine("Beta has been selected as new title."), ChatLine("some chat"), "", "x"}));
    import.ParseChatFile(ws.Path("chat.txt"));
    // Alpha appears three times, for two awards and one title: the pane logs every mention, while
    // the list below keeps one entry.
    EXPECT_EQ(pane.Lines(), (V{"Starting badges for Rex", "Alpha", "Alpha", "Alpha", "Beta"}));
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\nBeta Medal\r\n");
    EXPECT_EQ(chooser.calls, 0);
}

TEST_F(ChatImportTest, CarryOverStartsWithTheHandedOnCharacter)
{
    ws.Write("Out/Hero.txt", "Beta Medal\r\nbeta medal\r\n");
    ws.Write("chat.txt", CrLf({ChatLine("Congratulations! You earned the Alpha badge."),
                               ChatLine("Welcome to City of Heroes, Rex"),
                               ChatLine("Welcome to City of Heroes, Rex")}));
    // With "Hero" handed on, the award before the first login has an owner and goes to Hero's
    // list.
    EXPECT_EQ(import.ParseChatLog(ws.Path("chat.txt"), "Hero", false), "Rex");
    // The 1 is the number of entries after the two spellings of Beta Medal fall together. The
    // second login of Rex first saves the list begun by the first and then loads it back.
    EXPECT_EQ(pane.Lines(),
              (V{"Loading in file from lastcharacter " + Out("Hero.txt") + " : 1", "Alpha",
                 "Saving badgelist " + Out("Hero.txt"), "Starting badges for Rex", "Saving badgelist " + Out("Rex.txt"),
                 "Starting badges for Rex", "Loading badge list " + Out("Rex.txt"), "Saved badges to " + Out("Rex.txt")}));
    EXPECT_EQ(ws.Read("Out/Hero.txt"), "Alpha Medal\r\nBeta Medal\r\n");
    // A login is enough to create the list, even when no badge follows it.
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "");
}

TEST_F(ChatImportTest, CarryOverOfAnEmptyOrMissingFile)
{
    ws.Write("empty.txt", "");
    // An empty log still saves a list for the character carried in, which here creates the file.
    EXPECT_EQ(import.ParseChatLog(ws.Path("empty.txt"), "New Hero", false), "New Hero");
    EXPECT_EQ(pane.Lines(), V{"Saved badges to " + Out("New Hero.txt")});
    EXPECT_EQ(ws.Read("Out/New Hero.txt"), "");

    // ParseChatLog does not clear the pane, so the lines of the call above have to be removed by
    // hand.
    pane.ClearOutput();
    ws.Write("Out/Old.txt", "Alpha Medal\r\n");
    // A log that is missing returns the carried name unchanged and prints nothing, so a character
    // is not lost between two logs.
    EXPECT_EQ(import.ParseChatLog(ws.Path("none.txt"), "Old", true), "Old");
    EXPECT_TRUE(pane.Lines().empty());
    EXPECT_EQ(import.ParseChatLog(ws.Path("none.txt"), "", true), "");

    // A login with an empty name ends with no character handed on.
    ws.Write("blank.txt", CrLf({ChatLine("Welcome to City of Heroes,   ")}));
    EXPECT_EQ(import.ParseChatLog(ws.Path("blank.txt"), "", false), "");
    EXPECT_TRUE(ws.Exists("Out/.txt"));
    // The name handed on is in file-name form.
    ws.Write("dr.txt", CrLf({ChatLine("Welcome to City of Heroes, Dr. Who")}));
    EXPECT_EQ(import.ParseChatLog(ws.Path("dr.txt"), "", false), "Dr Who");
}

TEST_F(ChatImportTest, InsideAnActionAMissingFileOrAFolderIsPassedOver)
{
    // A scan's files are read inside one action, where the open itself
    // tells whether the file is there.
    ws.Write("Out/Old.txt", "Alpha Medal\r\n");
    // A directory with the name of a text file: the path exists, but there is nothing to read as a
    // log.
    ws.MakeDirectory("folder.txt");
    ws.Write("chat.txt", CrLf({ChatLine("Congratulations! You earned the Beta badge.")}));
    import.RunAction([&] {
        for (const char* name : {"none.txt", "folder.txt"}) {
            EXPECT_EQ(import.ParseChatLog(ws.Path(name), "Old", false), "Old") << name;
            // The same without a carried character: the empty name must come back empty.
            EXPECT_EQ(import.ParseChatLog(ws.Path(name), "", false), "") << name;
            EXPECT_TRUE(pane.Lines().empty()) << name;
        }
        // The passed-over names must not end the action. A real log read after them still adds its
        // badge to Old's list.
        EXPECT_EQ(import.ParseChatLog(ws.Path("chat.txt"), "Old", false), "Old");
    });
    EXPECT_EQ(ws.Read("Out/Old.txt"), "Alpha Medal\r\nBeta Medal\r\n");
}

TEST_F(ChatImportTest, UnknownKeysAreStoredAndReportedAboveTheLog)
{
    // O'Brien holds a quote character, which would end an SQL string early if the key were put
    // into the query text as it is.
    ws.Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex"),
                               ChatLine("Congratulations! You earned the Gamma badge."),
                               ChatLine("Congratulations! You earned the O'Brien badge.")}));
    import.ParseChatFile(ws.Path("chat.txt"));
    // Both errors stand above the login line although the awards come after it, in the order the
    // keys were met.
    EXPECT_EQ(pane.Lines(), (V{"ERROR Gamma badge not found.", "ERROR O'Brien badge not found.",
                              "Starting badges for Rex", "Gamma", "O'Brien"}));
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Gamma\r\nO'Brien\r\n");
}

TEST_F(ChatImportTest, AMissingOutputDirectoryFailsAtTheFirstWriteAndClosesTheDatabase)
{
    dirs.OutputDir = ws.Path("Missing");
    // Gamma has no owner yet. Rex's list is the first to be written, so the error must name
    // Rex.txt and not Bob.txt.
    ws.Write("chat.txt", CrLf({ChatLine("Congratulations! You earned the Gamma badge."),
                               ChatLine("Welcome to City of Heroes, Rex"),
                               ChatLine("Welcome to City of Heroes, Bob")}));
    try {
        import.ParseChatFile(ws.Path("chat.txt"));
        FAIL() << "no error";
    } catch (const EngineError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to create file \"" + BadgeListPathIn("Rex.txt") + "\"");
    }
    // The log lines for Gamma and the logins are absent: in this mode they reach the pane after
    // the errors, and the failure comes before that.
    EXPECT_EQ(pane.Lines(), V{"ERROR Gamma badge not found."});
    // The database has to be closed on the way out of a failed import too, not just after a normal
    // one.
    EXPECT_FALSE(data.Connected());

    // Without a login nothing is written and the import ends normally.
    ws.Write("nologin.txt", CrLf({ChatLine("Congratulations! You earned the Alpha badge.")}));
    import.ParseChatFile(ws.Path("nologin.txt"));
    // The chooser's unset answer counts as a cancel, and the missing directory does not matter
    // because no list is written.
    EXPECT_EQ(pane.Lines(), (V{"Alpha", "Canceled adding orphaned badges."}));
}

TEST_F(ChatImportTest, AVanishedChatLogOrAMissingDatabaseEndsTheImport)
{
    pane.AppendOutputLine("old");
    try {
        import.ParseChatFile(ws.Path("gone.txt"));
        FAIL() << "no error";
    } catch (const EngineError& e) {
        // Here a missing log is an error, whereas ParseChatLog passes over it.
        EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + ws.Path("gone.txt") + "\"");
    }
    // The old line is gone: the pane is cleared before the log is opened.
    EXPECT_TRUE(pane.Lines().empty());
    EXPECT_FALSE(data.Connected());

    std::filesystem::remove(ws.Path("default.sqlite"));
    ws.Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex")}));
    EXPECT_THROW(import.ParseChatFile(ws.Path("chat.txt")), EngineError);
    // By default SQLite creates a missing file when it opens it. An empty database left behind
    // would hide the real problem at the next start.
    EXPECT_FALSE(ws.Exists("default.sqlite"));
    EXPECT_FALSE(ws.Exists("Out/Rex.txt"));
}

TEST_F(ChatImportTest, AnEmptyOutputDirectoryMeansTheCurrentDirectory)
{
    dirs.OutputDir.clear();
    ws.Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex"),
                               ChatLine("Congratulations! You earned the Beta badge.")}));
    import.ParseChatFile(ws.Path("chat.txt"));
    // An empty directory must stay empty in the path. With a separator put in front, the name
    // would point to the root of the file system.
    EXPECT_EQ(ws.Read("Rex.txt"), "Beta Medal\r\n");
}

TEST_F(ChatImportTest, ListsComeBackSortedAndAnUnchangedListIsLeftInPlace)
{
    // Bare line feeds, no line end after the last entry, the wrong order and a repeat in capitals:
    // reading must cope with all of it, and saving puts it right.
    ws.Write("Out/Rex.txt", "zeta\nAlpha Medal\nALPHA MEDAL");
    ws.Write("Out/Bob.txt", "Alpha Medal\r\nZeta\r\n");
    // Bob's file is already in the form a save would give, so an unchanged time shows that it was
    // not written again.
    const auto bobBefore = std::filesystem::last_write_time(ws.Path("Out/Bob.txt"));
    // Rex is logged in twice without an award between his login and the next one, yet his untidy
    // list is still rewritten. Alpha goes to Bob, who has it, so nothing in his list changes.
    ws.Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex"), ChatLine("Welcome to City of Heroes, Bob"),
                               ChatLine("Congratulations! You earned the Alpha badge."),
                               ChatLine("Welcome to City of Heroes, Rex"), ChatLine("Welcome to City of Heroes, Bob")}));
    import.ParseChatFile(ws.Path("chat.txt"));
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\nzeta\r\n");
    EXPECT_EQ(ws.Read("Out/Bob.txt"), "Alpha Medal\r\nZeta\r\n");
    EXPECT_EQ(std::filesystem::last_write_time(ws.Path("Out/Bob.txt")), bobBefore);

    // A list edited by hand between two imports is read afresh.
    ws.Write("Out/Bob.txt", "Beta Medal\r\n");
    import.ParseChatFile(ws.Path("chat.txt"));
    // Zeta is absent. Had the import kept Bob's list from the first run, it would have come back
    // here and the edit would be lost.
    EXPECT_EQ(ws.Read("Out/Bob.txt"), "Alpha Medal\r\nBeta Medal\r\n");
}

TEST_F(ChatImportTest, AListThatCannotBeLookedAtIsNeverTakenForMissing)
{
    // A link loop makes the check fail the way an I/O error or a folder
    // without access would: the import stops instead of starting an empty
    // list and writing it over whatever the path holds.
    std::error_code linkError;
    // The target is relative to the link's own directory, so the link points to itself and cannot
    // be resolved. The error_code form reports a refusal instead of throwing, which lets the test
    // skip where links are not allowed.
    std::filesystem::create_symlink("Rex.txt", ws.Path("Out/Rex.txt"), linkError);
    if (linkError)
        GTEST_SKIP() << "no symbolic links can be made here: " << linkError.message();
    ws.Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex"),
                               ChatLine("Congratulations! You earned the Alpha badge.")}));
    try {
        import.ParseChatFile(ws.Path("chat.txt"));
        FAIL() << "no error";
    } catch (const EngineError& e) {
        // The error form of std::filesystem::exists returns false when the check itself fails.
        // Taking that for a missing file would start an empty list, so the failure has to surface
        // as an open error.
        EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + Out("Rex.txt") + "\"");
    }
    // The link must still be the same link. A save that put a new file in its place would leave a
    // regular file here.
    EXPECT_TRUE(std::filesystem::is_symlink(ws.Path("Out/Rex.txt")));
    EXPECT_EQ(std::filesystem::read_symlink(ws.Path("Out/Rex.txt")), "Rex.txt");
}
