// Replacing a badge list or the settings file never loses the old one: each
// step of the replacement (create, every write, close, rename) is made to fail
// in turn, and a writer is killed at random moments while it replaces a file.
#include "badgedb/BadgeDatabase.h"
#include "import/ChatImport.h"
#include "host/Directories.h"
#include "host/EngineError.h"
#include "host/LinesPane.h"
#include "host/OrphanOwnerChooser.h"
#include "settings/SettingsStore.h"
#include "support/TestWorkspace.h"
#include "text/BadgeList.h"
#include "text/BadgeListFile.h"
#include "text/FileFaultHook.h"
#include "text/FileSystem.h"
#include "tracker/TrackerImport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>

using namespace hl;
using hl::test::ChatLine;
using hl::test::CrLf;
using hl::test::SnapshotFiles;
using hl::test::TestWorkspace;
namespace fs = std::filesystem;

namespace {

class FixedChooser : public OrphanOwnerChooser {
public:
    std::optional<std::string> ChooseOrphanOwner(const std::vector<std::string>&, const std::string&) override
    {
        return "Zed";
    }
};

// Removes the hook when a test ends, however it ends.
struct HookGuard {
    ~HookGuard() { SetFileFaultHook({}); }
};

// One way the program replaces a file: what is there before, the operation,
// the file it replaces and the error it must give.
struct Replacement {
    const char* what;
    std::function<void(TestWorkspace&)> prepare;
    std::function<void(TestWorkspace&)> run;
    std::string file;   // relative to the workspace
};

void Import(TestWorkspace& ws, bool carryOver)
{
    BadgeDatabase data;
    LinesPane pane;
    FixedChooser chooser;
    Directories dirs{"", ws.Path("Out")};
    ChatImport import(data, pane, chooser, dirs);
    if (carryOver)
        import.ParseChatLog(ws.Path("chat.txt"), "Rex", false);
    else
        import.ParseChatFile(ws.Path("chat.txt"));
}

void PrepareLists(TestWorkspace& ws, const std::vector<std::string>& chat)
{
    ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""}});
    ws.Write("Out/Rex.txt", "Old Medal\r\n");
    ws.Write("Out/Zed.txt", "Zeta\r\n");
    ws.Write("chat.txt", CrLf(chat));
}

// A Badger export of the characters `names`, each owning the badge Alpha.
void PrepareExport(TestWorkspace& ws, const std::vector<std::string>& names)
{
    ws.WriteKeyedBadgeDatabase({{"Alpha", "Alpha Medal", "History", "alpha", "", ""}});
    ws.Write("Out/Rex.txt", "Old Medal\r\n");
    ws.Write("Out/Zed.txt", "Zeta\r\n");
    std::string payload;
    for (const auto& name : names)
        payload += (payload.empty() ? "" : ", ") + ("{\"name\": \"" + name + "\", \"badges\": {\"alpha\": {\"owned\": true}}}");
    ws.Write("export.json", "{\"format\": \"badger-export\", \"type\": \"character\", \"payload\": [" + payload + "]}");
}

// The Badger import of `export.json`; the pane's lines when it fails.
std::vector<std::string> ImportExport(TestWorkspace& ws)
{
    BadgeDatabase data;
    LinesPane pane;
    Directories dirs{"", ws.Path("Out")};
    try {
        TrackerImport(data, pane, dirs).ImportFile(ws.Path("export.json"));
    } catch (const EngineError&) {
        return pane.Lines();
    }
    return {};
}

void PrepareSettings(TestWorkspace& ws)
{
    ws.Write("honorledger.ini", "; by hand\r\n[Other]\r\nkey=value\r\n\r\n[TApplication.Form1]\r\nlastyear=2019\r\n");
}

const std::vector<Replacement>& Replacements()
{
    static const std::vector<Replacement> all = {
        {"a character's list at the end of an import",
         [](TestWorkspace& ws) {
             PrepareLists(ws, {ChatLine("Welcome to City of Heroes, Rex"),
                               ChatLine("Congratulations! You earned the Alpha badge.")});
         },
         [](TestWorkspace& ws) { Import(ws, false); }, "Out/Rex.txt"},
        {"a character's list at the next login of a carry-over import",
         [](TestWorkspace& ws) {
             PrepareLists(ws, {ChatLine("Congratulations! You earned the Alpha badge."),
                               ChatLine("Welcome to City of Heroes, Zed")});
         },
         [](TestWorkspace& ws) { Import(ws, true); }, "Out/Rex.txt"},
        {"the list that receives orphans",
         [](TestWorkspace& ws) { PrepareLists(ws, {ChatLine("Congratulations! You earned the Alpha badge.")}); },
         [](TestWorkspace& ws) { Import(ws, false); }, "Out/Zed.txt"},
        {"a character's list written by a Badger import (its batch's flushes gathered)",
         [](TestWorkspace& ws) { PrepareExport(ws, {"Rex"}); },
         [](TestWorkspace& ws) {
             // The import says each list it could not write in the pane.
             const auto lines = ImportExport(ws);
             if (!lines.empty())
                 throw EngineError(lines.back());
         },
         "Out/Rex.txt"},
        {"the settings file, one key",
         PrepareSettings,
         [](TestWorkspace&) { SettingsStore().WriteStringSetting("lasthero", "Rex"); }, "honorledger.ini"},
        {"the settings file, the scan's four keys",
         PrepareSettings,
         [](TestWorkspace&) {
             SettingsStore().WriteSettings(
                 {{"lastyear", "2024"}, {"lastmonth", "5"}, {"lastday", "6"}, {"lasthero", "Rex"}});
         },
         "honorledger.ini"},
    };
    return all;
}

} // namespace

TEST(FailingWrites, EveryStepThatFailsKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    HookGuard guard;
    for (const Replacement& r : Replacements()) {
        for (int error : {ENOSPC, EIO}) {
            TestWorkspace ws;
            r.prepare(ws);
            const auto before = SnapshotFiles(ws.Root());
            // The settings file goes by its bare name, a list by its path.
            const std::string expected =
                "Unable to create file \"" + (r.file == "honorledger.ini" ? r.file : ws.Path(r.file)) + "\"";
            std::vector<FileCall> calls;
            for (int failAt = 0;; ++failAt) {
                calls.clear();
                bool directoryFlushFailed = false;
                SetFileFaultHook([&](FileCall call, const std::string&) {
                    calls.push_back(call);
                    const bool fail = static_cast<int>(calls.size()) - 1 == failAt;
                    directoryFlushFailed = directoryFlushFailed || (fail && call == FileCall::FlushDirectory);
                    return fail ? error : 0;
                });
                try {
                    r.run(ws);
                    // A failing flush of the directory comes after the
                    // rename: the new file is in place, and no error is due.
                    if (directoryFlushFailed) {
                        EXPECT_NE(SnapshotFiles(ws.Root()).at(r.file), before.at(r.file)) << r.what;
                        r.prepare(ws);
                        continue;
                    }
                } catch (const EngineError& e) {
                    ASSERT_LT(failAt, static_cast<int>(calls.size())) << r.what << ": an error without a fault";
                    EXPECT_EQ(e.what(), expected) << r.what << ", step " << failAt;
                    EXPECT_EQ(SnapshotFiles(ws.Root()), before) << r.what << ", step " << failAt;
                    continue;
                }
                // Every step ran: the file is replaced, and each step had
                // its turn to fail before.
                EXPECT_GE(failAt, static_cast<int>(calls.size())) << r.what << ": the fault was not reported";
                // Written, sent to the disk, renamed, and the rename sent to
                // the disk.
                EXPECT_EQ(calls, (std::vector<FileCall>{FileCall::Open, FileCall::Write, FileCall::Flush,
                                                       FileCall::Close, FileCall::Rename, FileCall::FlushDirectory}))
                    << r.what;
                auto after = SnapshotFiles(ws.Root());
                EXPECT_NE(after.at(r.file), before.at(r.file)) << r.what;
                after.erase(r.file);
                auto others = before;
                others.erase(r.file);
                EXPECT_EQ(after, others) << r.what;
                break;
            }
        }
    }
}

TEST(FailingWrites, AGatheredBatchWritesEveryListItCanAndSaysEachOneItCannot)
{
    HookGuard guard;
    TestWorkspace ws;
    PrepareExport(ws, {"Rex", "Amy", "Zed", "Bo"});
    // Rex's write and Zed's flush fail; Amy and Bo are new lists.
    std::vector<FileCall> calls;
    int opened = 0;
    std::map<std::string, int> fileOf;   // temporary path: the how-manieth list
    SetFileFaultHook([&](FileCall call, const std::string& tempPath) {
        calls.push_back(call);
        if (call == FileCall::Open)
            fileOf[tempPath] = opened++;
        const int file = fileOf[tempPath];
        if ((file == 0 && call == FileCall::Write) || (file == 2 && call == FileCall::Flush))
            return EIO;
        return 0;
    });
    const auto lines = ImportExport(ws);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"Unable to create file \"" + ws.Path("Out/Rex.txt") + "\"",
                                        "Unable to create file \"" + ws.Path("Out/Zed.txt") + "\""}));
    auto after = SnapshotFiles(ws.Path("Out"));
    EXPECT_EQ(after, (std::map<std::string, std::string>{{"Amy.txt", "Alpha Medal\r\n"},
                                                        {"Bo.txt", "Alpha Medal\r\n"},
                                                        {"Rex.txt", "Old Medal\r\n"},
                                                        {"Zed.txt", "Zeta\r\n"}}));
    // All written before any is flushed, all flushed before any is renamed,
    // the folder flushed once after the renames.
    const auto first = [&](FileCall c) { return std::find(calls.begin(), calls.end(), c) - calls.begin(); };
    const auto last = [&](FileCall c) { return std::find(calls.rbegin(), calls.rend(), c).base() - calls.begin() - 1; };
    EXPECT_LT(last(FileCall::Write), first(FileCall::Flush));
    EXPECT_LT(last(FileCall::Flush), first(FileCall::Rename));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), FileCall::FlushDirectory), 1);
    EXPECT_GT(first(FileCall::FlushDirectory), last(FileCall::Rename));
}

TEST(FailingWrites, ATemporaryFileLeftByAKilledProcessIsPassedOverAndKept)
{
    HookGuard guard;
    TestWorkspace ws;
    ws.Write("list.txt", "Old Medal\r\n");
    // The first two names tried are taken by files of another process.
    std::vector<std::string> taken;
    SetFileFaultHook([&](FileCall call, const std::string& tempPath) {
        if (call == FileCall::Open && taken.size() < 2) {
            std::ofstream(tempPath, std::ios::binary) << "left behind";
            taken.push_back(tempPath);
        }
        return 0;
    });
    BadgeList list;
    list.Add("New Medal");
    WriteBadgeListFile(ws.Path("list.txt"), list);
    EXPECT_EQ(ws.Read("list.txt"), "New Medal\r\n");
    ASSERT_EQ(taken.size(), 2u);
    for (const std::string& path : taken) {
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "left behind");
    }
    EXPECT_EQ(SnapshotFiles(ws.Root()).size(), 3u);
}

TEST(KilledWriter, LeavesEitherTheOldOrTheNewFileWhole)
{
    struct Case {
        const char* what;
        std::string file;
        std::function<void(bool)> write;   // writes version A (true) or B
    };
    // Two versions of about the same size, so that the kills fall about as
    // often while each is the file.
    BadgeList longList, shortList;
    for (int i = 0; i < 5000; ++i) {
        longList.Add("A badge with a rather long display name, number " + std::to_string(i));
        if (i % 5)
            shortList.Add("Another badge with a rather long name, number " + std::to_string(i));
    }
    const std::vector<Case> cases = {
        {"badge list", "Rex.txt",
         [&](bool a) { WriteBadgeListFile("Rex.txt", a ? longList : shortList); }},
        {"settings file", "honorledger.ini",
         [](bool a) {
             SettingsStore().WriteStringSetting("lasthero", a ? std::string(100000, 'A') : std::string(90000, 'B'));
         }},
    };
    std::mt19937 random(20240601);
    for (const Case& c : cases) {
        TestWorkspace ws;
        c.write(true);
        const std::string a = ws.Read(c.file);
        c.write(false);
        const std::string b = ws.Read(c.file);
        ASSERT_NE(a.size(), b.size());

        int seenA = 0, seenB = 0;
        for (int round = 0; round < 100; ++round) {
            // The writer tells each replacement it starts; the kill comes
            // during a random one of the first few, a random while after its
            // start, whatever the machine's load.
            int progress[2];
            ASSERT_EQ(pipe(progress), 0);
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(progress[0]);
                for (bool version = true;; version = !version) {
                    const char starting = 1;
                    if (write(progress[1], &starting, 1) != 1)
                        _exit(4);
                    try {
                        c.write(version);
                    } catch (...) {
                        _exit(3);
                    }
                }
            }
            close(progress[1]);
            const int replacements = std::uniform_int_distribution<int>(1, 4)(random);
            char starting = 0;
            for (int i = 0; i < replacements; ++i)
                ASSERT_EQ(read(progress[0], &starting, 1), 1);
            usleep(std::uniform_int_distribution<useconds_t>(0, 600)(random));
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status)) << c.what << ": the writer failed by itself";
            const std::string now = ws.Read(c.file);
            ASSERT_TRUE(now == a || now == b) << c.what << ": a file of " << now.size() << " bytes after round "
                                              << round;
            (now == a ? seenA : seenB) += 1;
            close(progress[0]);
        }
        // Both versions were met, so the kills fell all over the loop.
        EXPECT_GT(seenA, 0) << c.what;
        EXPECT_GT(seenB, 0) << c.what;
    }
}
