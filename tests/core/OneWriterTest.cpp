// One writer at a time: the output directory's lock keeps a second program
// waiting (and saying so) until the first is done, gives up after its bound
// having written nothing, and is freed at once when its holder is killed.
// An action keeps its lists in memory and writes each once: a character
// switch writes nothing, an error writes what was imported before it, and
// a scan writes its lists before its keys.
#include "badgedb/BadgeDatabase.h"
#include "import/ChatImport.h"
#include "import/ChatLogScan.h"
#include "host/Directories.h"
#include "host/EngineError.h"
#include "host/LinesPane.h"
#include "host/LockWaitNotice.h"
#include "host/OrphanOwnerChooser.h"
#include "settings/SettingsStore.h"
#include "support/TestWorkspace.h"
#include "text/FileFaultHook.h"
#include "text/FileSystem.h"
#include "text/WriterLock.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

using namespace hl;
using hl::test::ChatLine;
using hl::test::CrLf;
using hl::test::TestWorkspace;
using V = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

class RecordingNotice : public LockWaitNotice {
public:
    V events;
    std::function<void()> onStillWaiting;
    bool stop = false;

    void WaitingFor(const std::string& directory) override { events.push_back("waiting for " + directory); }
    void StillWaiting() override
    {
        if (onStillWaiting)
            onStillWaiting();
    }
    void DoneWaiting() override { events.push_back("done"); }
    bool StopWaiting() override { return stop; }
};

class ScriptedChooser : public OrphanOwnerChooser {
public:
    std::optional<std::string> answer;
    std::function<void()> whileOpen;

    std::optional<std::string> ChooseOrphanOwner(const V&, const std::string&) override
    {
        if (whileOpen)
            whileOpen();
        return answer;
    }
};

// Puts the hook and the wait bound back when a test ends.
struct Restore {
    ~Restore()
    {
        SetFileFaultHook({});
        WriterLock::SetWaitBound(std::chrono::seconds(60));
    }
};

class OneWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""}, {"Beta", "Beta Medal", "History", "", ""}});
        ws.MakeDirectory("Out");
        ws.MakeDirectory("logs");
        dirs.OutputDir = ws.Path("Out");
        dirs.ChatLogDir = ws.Path("logs");
        import.SetLockWaitNotice(&notice);
    }

    WriterLock::Target OutLock() const { return WriterLock::ForOutputDirectory(dirs.OutputDir); }

    // Whether another program could take the output directory's lock now.
    bool LockIsFree()
    {
        WriterLock::SetWaitBound(std::chrono::milliseconds(0));
        try {
            WriterLock probe(OutLock(), nullptr);
        } catch (const EngineError&) {
            WriterLock::SetWaitBound(std::chrono::seconds(60));
            return false;
        }
        WriterLock::SetWaitBound(std::chrono::seconds(60));
        return true;
    }

    Restore restore;
    TestWorkspace ws;
    Directories dirs;
    BadgeDatabase data;
    LinesPane pane;
    ScriptedChooser chooser;
    RecordingNotice notice;
    ChatImport import{data, pane, chooser, dirs};
};

} // namespace

TEST_F(OneWriterTest, AnImportWaitsForTheHolderSaysSoAndGoesOnWhenItIsDone)
{
    ws.Write("Out/Rex.txt", "Old Medal\r\n");
    ws.Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex"),
                               ChatLine("Congratulations! You earned the Alpha badge.")}));
    std::optional<WriterLock> other(std::in_place, OutLock(), nullptr);
    int polls = 0;
    notice.onStillWaiting = [&] {
        // Nothing is read or written while the other holds the lock.
        EXPECT_EQ(ws.Read("Out/Rex.txt"), "Old Medal\r\n");
        if (++polls == 3)
            other.reset();
    };
    import.ParseChatFile(ws.Path("chat.txt"));
    EXPECT_EQ(notice.events, (V{"waiting for " + dirs.OutputDir, "done"}));
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\nOld Medal\r\n");
    EXPECT_TRUE(LockIsFree());
}

TEST_F(OneWriterTest, AWaitPastTheBoundGivesUpHavingWrittenNothing)
{
    ws.Write("Out/Rex.txt", "Old Medal\r\n");
    ws.Write("honorledger.ini", "[TApplication.Form1]\r\nlastyear=2019\r\n");
    ws.Write("logs/chatlog 2019-06-15.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex"),
                                                  ChatLine("Congratulations! You earned the Alpha badge.")}));
    ws.Write("chat.txt", ws.Read("logs/chatlog 2019-06-15.txt"));
    const auto before = hl::test::SnapshotFiles(ws.Root());
    WriterLock other(OutLock(), nullptr);
    WriterLock::SetWaitBound(std::chrono::milliseconds(200));
    SettingsStore settings;
    ChatLogScan scan(import, pane, settings, dirs);
    const std::vector<std::pair<const char*, std::function<void()>>> actions = {
        {"parse", [&] { import.ParseChatFile(ws.Path("chat.txt")); }},
        {"scan", [&] { scan.ScanNewChatLogs(); }},
    };
    for (const auto& [what, action] : actions) {
        notice.events.clear();
        try {
            action();
            ADD_FAILURE() << what << ": no error";
        } catch (const EngineError& e) {
            EXPECT_EQ(std::string(e.what()), "Another import into \"" + dirs.OutputDir
                                                 + "\" did not finish within 1 second: nothing was written")
                << what;
        }
        EXPECT_EQ(notice.events, (V{"waiting for " + dirs.OutputDir, "done"})) << what;
        EXPECT_EQ(hl::test::SnapshotFiles(ws.Root()), before) << what;
        EXPECT_FALSE(data.Connected()) << what;
    }
}

TEST_F(OneWriterTest, AWaitAskedToStopEndsAtOnceHavingWrittenNothing)
{
    ws.Write("Out/Rex.txt", "Old Medal\r\n");
    ws.Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex"),
                               ChatLine("Congratulations! You earned the Alpha badge.")}));
    WriterLock other(OutLock(), nullptr);
    int polls = 0;
    notice.onStillWaiting = [&] {
        if (++polls == 2)
            notice.stop = true;   // Ctrl+C
    };
    try {
        import.ParseChatFile(ws.Path("chat.txt"));
        FAIL() << "the wait went on";
    } catch (const EngineError& e) {
        EXPECT_EQ(std::string(e.what()), "Stopped while waiting for another import into \"" + dirs.OutputDir
                                             + "\" to finish: nothing was written");
    }
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(notice.events, (V{"waiting for " + dirs.OutputDir, "done"}));
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Old Medal\r\n");
}

// What killed writers left: only files of the exact temporary name, directly
// in the locked output directory and old enough that no writer under another
// lock can be at work on them, are removed by the lock's holder.
TEST_F(OneWriterTest, TheHolderOfALockRemovesLeftoverTemporaryFilesOfItsFolder)
{
    ws.MakeDirectory("Out/sub");
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    const V names = {".hl-4242-1.tmp", ".hl-4242-2.tmp", ".hl-4242.tmp", ".hl-x-1.tmp", "a.hl-1-1.tmp",
                     ".hl-1-1.tmp.txt", "sub/.hl-1-1.tmp", ".hl--1.tmp"};
    for (const auto& name : names) {
        ws.Write("Out/" + name, "junk");
        fs::last_write_time(ws.Path("Out/" + name), old);
    }
    ws.Write("Out/.hl-4242-3.tmp", "a write under way");   // new: another lock's writer may be at it
    ws.Write(".hl-4242-1.tmp", "junk");                     // beside the settings file
    fs::last_write_time(ws.Path(".hl-4242-1.tmp"), old);
    ws.Write(".hl-4242-2.tmp", "a write under way");        // beside it too, new

    // The settings file's writer clears its own folder only.
    { WriterLock settingsLock(WriterLock::ForSettingsFile("honorledger.ini"), nullptr); }
    EXPECT_FALSE(ws.Exists(".hl-4242-1.tmp"));
    EXPECT_TRUE(ws.Exists(".hl-4242-2.tmp"));
    for (const auto& name : names)
        EXPECT_TRUE(ws.Exists("Out/" + name)) << name;
    { WriterLock outputLock(OutLock(), nullptr); }
    for (const auto& name : names)
        EXPECT_EQ(ws.Exists("Out/" + name), name != ".hl-4242-1.tmp" && name != ".hl-4242-2.tmp") << name;
    EXPECT_TRUE(ws.Exists("Out/.hl-4242-3.tmp"));
    EXPECT_TRUE(ws.Exists(".hl-4242-2.tmp"));
}

TEST_F(OneWriterTest, AKilledHolderFreesTheLockAtOnce)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        WriterLock held(OutLock(), nullptr);
        const char taken = 1;
        if (write(ready[1], &taken, 1) != 1)
            _exit(3);
        for (;;)
            pause();
    }
    close(ready[1]);
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    close(ready[0]);
    EXPECT_FALSE(LockIsFree());
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The lock file stays; the lock went with the process: no wait at all.
    WriterLock next(OutLock(), &notice);
    EXPECT_TRUE(notice.events.empty());
    EXPECT_TRUE(ws.Exists("Out/.honorledger.lock"));
}

TEST_F(OneWriterTest, ACharacterSwitchWritesNothingAndEachListIsWrittenOnce)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 50; ++i) {
        lines.push_back(ChatLine(i % 2 ? "Welcome to City of Heroes, Rex" : "Now entering the Rogue Isles, Bob"));
        lines.push_back(ChatLine(i % 4 < 2 ? "Congratulations! You earned the Alpha badge."
                                           : "Beta has been selected as new title."));
    }
    ws.Write("chat.txt", CrLf(lines));
    ws.Write("Out/Bob.txt", "Zeta\r\n");
    V renamed;
    SetFileFaultHook([&](FileCall call, const std::string&) {
        if (call == FileCall::Rename)
            renamed.push_back("rename");
        return 0;
    });
    EXPECT_EQ(import.ParseChatLog(ws.Path("chat.txt"), "", false), "Rex");
    EXPECT_EQ(renamed.size(), 2u);
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\nBeta Medal\r\n");
    EXPECT_EQ(ws.Read("Out/Bob.txt"), "Alpha Medal\r\nBeta Medal\r\nZeta\r\n");
    // The pane's lines are those of a list written at every switch: the
    // second login of a character finds its list.
    const auto& out = pane.Lines();
    EXPECT_EQ(std::count(out.begin(), out.end(), "Loading badge list " + ws.Path("Out/Rex.txt")), 24);
    EXPECT_EQ(std::count(out.begin(), out.end(), "Loading badge list " + ws.Path("Out/Bob.txt")), 25);
    EXPECT_EQ(std::count(out.begin(), out.end(), "Saving badgelist " + ws.Path("Out/Rex.txt")), 24);
    EXPECT_EQ(out.back(), "Saved badges to " + ws.Path("Out/Rex.txt"));
}

TEST_F(OneWriterTest, AScanWritesItsListsBeforeItsKeysAndOnceForAllFiles)
{
    ws.Write("honorledger.ini", "[TApplication.Form1]\r\nlastyear=2019\r\nlastmonth=6\r\nlastday=14\r\n");
    const std::string keysBefore = ws.Read("honorledger.ini");
    for (int day = 15; day <= 18; ++day)
        ws.Write("logs/chatlog 2019-06-" + std::to_string(day) + ".txt",
                 CrLf({ChatLine("Welcome to City of Heroes, Rex"),
                       ChatLine(day % 2 ? "Congratulations! You earned the Alpha badge."
                                        : "Congratulations! You earned the Beta badge."),
                       ChatLine("Now entering the Rogue Isles, Bob")}));
    SettingsStore settings;
    ChatLogScan scan(import, pane, settings, dirs);
    // The settings file lies in the workspace, the lists in Out: the keys'
    // write fails, as when the program is cut short right before it.
    V written;
    const fs::path root = fs::weakly_canonical(ws.Root());
    SetFileFaultHook([&](FileCall call, const std::string& temp) {
        if (call != FileCall::Rename)
            return 0;
        const bool settingsFile = fs::weakly_canonical(fs::absolute(temp)).parent_path() == root;
        written.push_back(settingsFile ? "keys" : "list");
        return settingsFile ? EIO : 0;
    });
    try {
        scan.ScanNewChatLogs();
        ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to create file \"honorledger.ini\"");
    }
    EXPECT_EQ(written, (V{"list", "list", "keys"}));
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\nBeta Medal\r\n");
    EXPECT_EQ(ws.Read("honorledger.ini"), keysBefore);
    EXPECT_FALSE(data.Connected());

    // The next scan imports the same files again: nothing is lost.
    SetFileFaultHook({});
    ws.Write("Out/Rex.txt", "");
    scan.ScanNewChatLogs();
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\nBeta Medal\r\n");
    EXPECT_NE(ws.Read("honorledger.ini").find("lastday=18\r\n"), std::string::npos);
}

TEST_F(OneWriterTest, TheChooserIsShownWithoutTheLockAndTheReceiverIsReadAgain)
{
    ws.Write("Out/Sub/Main.TXT", "Old Medal\r\n");
    // Listed after it: a folder's files come before its subfolders.
    ws.Write("Out/Sub/Deeper/Main.txt", "Other Medal\r\n");
    ws.Write("chat.txt", CrLf({ChatLine("Congratulations! You earned the Alpha badge."),
                               ChatLine("Welcome to City of Heroes, Rex")}));
    chooser.answer = "Main";
    chooser.whileOpen = [&] {
        // The lists of the file are saved, and another program may import.
        EXPECT_EQ(ws.Read("Out/Rex.txt"), "");
        EXPECT_TRUE(LockIsFree());
        ws.Write("Out/Sub/Main.TXT", "Old Medal\r\nWhile Open\r\n");
    };
    import.ParseChatFile(ws.Path("chat.txt"));
    EXPECT_EQ(pane.Lines().back(), "Adding orphaned badges to Main");
    EXPECT_EQ(ws.Read("Out/Sub/Main.TXT"), "Alpha Medal\r\nOld Medal\r\nWhile Open\r\n");
    EXPECT_EQ(ws.Read("Out/Sub/Deeper/Main.txt"), "Other Medal\r\n");
    EXPECT_FALSE(ws.Exists("Out/Main.txt"));
    EXPECT_TRUE(LockIsFree());
}
