// A scan killed at random points: the journal opens afterwards, holds no
// event whose entry its list lacks, and a scan run again fills what is
// missing, to the rows an unbroken scan leaves. Two scans at once (the
// writer lock serialises them) leave no duplicate row.
#include "badgedb/BadgeDatabase.h"
#include "import/ChatImport.h"
#include "import/ChatLogScan.h"
#include "host/Directories.h"
#include "host/LinesPane.h"
#include "host/OrphanOwnerChooser.h"
#include "journal/Journal.h"
#include "settings/SettingsStore.h"
#include "support/TestWorkspace.h"
#include "text/FileSystem.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>

using namespace hl;
using hl::test::CrLf;
using V = std::vector<std::string>;

namespace {

class NoOwner : public OrphanOwnerChooser {
public:
    std::optional<std::string> ChooseOrphanOwner(const V&, const std::string&) override { return std::nullopt; }
};

class JournalKillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<hl::test::BadgeRow> badges;
        for (int b = 0; b < 60; ++b)
            badges.push_back({"B" + std::to_string(b), "Badge " + std::to_string(b), "History", "", ""});
        ws.WriteBadgeDatabase(badges);
        // Twenty days of logs: twelve characters taking turns, three badges each turn.
        int badge = 0;
        for (int day = 1; day <= 20; ++day) {
            V lines;
            const std::string date = "2019-07-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
            for (int turn = 0; turn < 6; ++turn) {
                const std::string clock = " 1" + std::to_string(turn) + ":00:0";
                lines.push_back(date + clock + "0 Welcome to City of Heroes, Hero " + std::to_string((day + turn) % 12));
                for (int k = 1; k <= 3; ++k)
                    lines.push_back(date + clock + std::to_string(k) + " Congratulations! You earned the B"
                                    + std::to_string(badge++ % 60) + " badge.");
            }
            ws.Write("logs/chatlog " + date + ".txt", CrLf(lines));
        }
        dirs.ChatLogDir = ws.Path("logs");
        dirs.OutputDir = ws.Path("Out");
    }

    // A whole scan, as the scan button runs it.
    void Scan()
    {
        BadgeDatabase data;
        LinesPane pane;
        NoOwner chooser;
        SettingsStore settings;
        ChatImport import(data, pane, chooser, dirs);
        ChatLogScan scan(import, pane, settings, dirs);
        scan.ScanNewChatLogs();
    }

    // A whole scan in a child process (exit status 0, or 3 when it threw);
    // returns the child, or -1 when none could be made.
    pid_t ScanInAChild()
    {
        const pid_t child = fork();
        if (child == 0) {
            try {
                Scan();
            } catch (...) {
                _exit(3);
            }
            _exit(0);
        }
        return child;
    }

    // The rows of the journal ("list|badge|when|how"); every one checked
    // against its list.
    V CheckedRows()
    {
        V rows;
        if (!ws.Exists("Out/honorledger-journal.sqlite"))
            return rows;
        Journal journal(dirs.OutputDir, Journal::Access::Read);
        for (const JournalEvent& e : journal.Events()) {
            const std::string list = ws.Exists("Out/" + e.listFile) ? ws.Read("Out/" + e.listFile) : std::string();
            EXPECT_NE(list.find(e.badge + "\r\n"), std::string::npos) << e.listFile << " lacks " << e.badge;
            rows.push_back(e.listFile + "|" + e.badge + "|" + e.when + "|" + std::string(HowText(e.how)));
        }
        return rows;
    }

    void Restart()
    {
        std::filesystem::remove_all(ws.Path("Out"));
        std::filesystem::remove(ws.Path("honorledger.ini"));
        ws.MakeDirectory("Out");
    }

    hl::test::TestWorkspace ws;
    Directories dirs;
};

} // namespace

TEST_F(JournalKillTest, AKilledScanLeavesNoEventWithoutItsEntryAndAScanAgainFillsTheRest)
{
    Restart();
    const auto start = std::chrono::steady_clock::now();
    Scan();
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const V whole = CheckedRows();
    ASSERT_FALSE(whole.empty());

    std::mt19937 random(20261218);
    int withJournal = 0;
    for (int round = 0; round < 24; ++round) {
        Restart();
        const pid_t child = ScanInAChild();
        ASSERT_GE(child, 0);
        // Anywhere in the scan, about as long as a whole one takes here;
        // every other round only once the journal is there, so that some
        // kills land in its writes however slowly the child starts.
        int status = 0;
        bool ended = false;
        if (round % 2 == 1) {
            while (!ws.Exists("Out/honorledger-journal.sqlite")) {
                if (waitpid(child, &status, WNOHANG) == child) {
                    ended = true;
                    break;
                }
                usleep(200);
            }
        }
        if (!ended) {
            usleep(std::uniform_int_distribution<useconds_t>(0, static_cast<useconds_t>(took.count() * 3 / 2))(random));
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "round " << round;
        withJournal += ws.Exists("Out/honorledger-journal.sqlite");
        CheckedRows();
        Scan();
        ASSERT_EQ(CheckedRows(), whole) << "round " << round;
    }
    EXPECT_GT(withJournal, 0);
}

TEST_F(JournalKillTest, TwoScansAtOnceLeaveNoDuplicateRow)
{
    Restart();
    Scan();
    const V whole = CheckedRows();
    Restart();
    const pid_t child = ScanInAChild();
    ASSERT_GE(child, 0);
    // The same files from two programs: one waits for the other's lock. The
    // second keeps its settings apart, so it reads every file again.
    std::filesystem::remove(ws.Path("honorledger.ini"));
    Scan();
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const V rows = CheckedRows();
    EXPECT_EQ(rows, whole);
    EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()).size(), rows.size());
}
