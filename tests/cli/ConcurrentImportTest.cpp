// Two programs importing for the same character at once lose nothing: real
// honorledger-cli processes, started together, parse+parse, scan+parse and
// scan+scan, each log with 100 badges beside an old list of 50. A program
// that finds another at work says so on standard error and goes on when it
// is done. Orphans go into the list file that was listed, in a subfolder too;
// names with a NUL byte, and names as long as the file system allows.
#include "support/ChildProcess.h"
#include "support/CliRunner.h"
#include "support/TestWorkspace.h"
#include "text/TextLines.h"
#include "text/WriterLock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>

using namespace hl::test;
using V = std::vector<std::string>;

namespace {

// A log of `count` badges of the series `series` earned by Rex.
std::string BadgeLog(const std::string& series, int count)
{
    V lines{ChatLine("Welcome to City of Heroes, Rex")};
    for (int i = 0; i < count; ++i)
        lines.push_back(ChatLine("Congratulations! You earned the " + series + std::to_string(i) + " badge."));
    return CrLf(lines);
}

pid_t StartCli(const V& args)
{
    pid_t child = fork();
    if (child == 0) {
        int null = ::open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        ExecInChild(HONORLEDGER_CLI, args);
    }
    return child;
}

int WaitFor(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(ConcurrentImports, TwoProgramsAtOnceLoseNoBadge)
{
    // Each program reads its own log: a scan its own chat log folder, a
    // parse its own file; both write Rex's list in Out.
    auto scanArgs = [](const std::string& logs) { return V{"--chatlog-dir", logs, "--output-dir", "Out", "scan"}; };
    auto parseArgs = [](const std::string& file) { return V{"--output-dir", "Out", "parse", file}; };
    const std::vector<std::pair<const char*, std::pair<V, V>>> pairs = {
        {"parse+parse", {parseArgs("a.txt"), parseArgs("b.txt")}},
        {"scan+parse", {scanArgs("logsA"), parseArgs("b.txt")}},
        {"scan+scan", {scanArgs("logsA"), scanArgs("logsB")}},
    };
    for (const auto& [what, args] : pairs) {
        for (int round = 0; round < 20; ++round) {
            TestWorkspace ws;
            std::vector<BadgeRow> rows;
            std::set<std::string> expected;
            V old;
            for (int i = 0; i < 50; ++i) {
                old.push_back("Old " + std::to_string(i));
                expected.insert(old.back());
            }
            for (const char* series : {"A", "B"}) {
                for (int i = 0; i < 100; ++i) {
                    const std::string key = series + std::to_string(i);
                    rows.push_back({key, "Medal " + key, "History", "", ""});
                    expected.insert("Medal " + key);
                }
            }
            ws.WriteBadgeDatabase(rows);
            ws.Write("Out/Rex.txt", CrLf(old));
            ws.Write("a.txt", BadgeLog("A", 100));
            ws.Write("b.txt", BadgeLog("B", 100));
            ws.Write("logsA/chatlog 2019-06-15.txt", BadgeLog("A", 100));
            // The same day for both: a scan passes over a log older than the
            // date the other one stored.
            ws.Write("logsB/chatlog 2019-06-15.txt", BadgeLog("B", 100));

            const pid_t first = StartCli(args.first);
            const pid_t second = StartCli(args.second);
            ASSERT_GT(first, 0);
            ASSERT_GT(second, 0);
            EXPECT_EQ(WaitFor(first), 0) << what << ", round " << round;
            EXPECT_EQ(WaitFor(second), 0) << what << ", round " << round;
            const V lines = hl::SplitLines(ws.Read("Out/Rex.txt"));
            const std::set<std::string> now(lines.begin(), lines.end());
            ASSERT_EQ(now, expected) << what << ", round " << round << ": " << expected.size() - now.size()
                                     << " entries lost";
        }
    }
}

TEST(ConcurrentImports, ASecondProgramWaitsSaysSoAndGoesOnWhenTheFirstIsDone)
{
    TestWorkspace ws;
    ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""}});
    ws.Write("Out/Rex.txt", "Old Medal\r\n");
    ws.Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex"),
                               ChatLine("Congratulations! You earned the Alpha badge.")}));
    // This test holds the lock, as another import would.
    std::optional<hl::WriterLock> held(std::in_place, hl::WriterLock::ForOutputDirectory("Out"), nullptr);
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(err[0]);
        int null = ::open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(err[1], 2);
        ExecInChild(HONORLEDGER_CLI, {"--output-dir", "Out", "parse", "chat.txt"});
    }
    close(err[1]);
    const std::string waiting = "Waiting for another import into \"Out\" to finish\u2026\n";
    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (said.find(waiting) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{err[0], POLLIN, 0};
        if (poll(&p, 1, 1000) > 0) {
            char buffer[256];
            ssize_t n = read(err[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            said.append(buffer, static_cast<size_t>(n));
        }
    }
    EXPECT_EQ(said, waiting);
    // Nothing written while it waits.
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Old Medal\r\n");
    held.reset();
    EXPECT_EQ(WaitFor(child), 0);
    close(err[0]);
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\nOld Medal\r\n");
}

TEST(OrphansFromTheCommandLine, GoIntoTheListedFileInASubfolder)
{
    TestWorkspace ws;
    ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""}});
    ws.Write("Out/Alts/Main.TXT", "Zeta\r\n");
    ws.Write("chat.txt", CrLf({ChatLine("Congratulations! You earned the Alpha badge.")}));
    CliResult r = RunCli({"--output-dir", "Out", "parse", "chat.txt", "--orphans-to", "Main"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.outLines(), (V{"Alpha", "Adding orphaned badges to Main"}));
    EXPECT_EQ(ws.Read("Out/Alts/Main.TXT"), "Alpha Medal\r\nZeta\r\n");
    EXPECT_FALSE(ws.Exists("Out/Main.txt"));
}

TEST(NamesFromTheCommandLine, ANulEndsALoginLineAndA250ByteNameIsWritten)
{
    TestWorkspace ws;
    ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""}});
    ws.Write("Out/Re.txt", "Old Medal\r\n");
    ws.Write("nul.txt", CrLf({ChatLine(std::string("Welcome to City of Heroes, Re\0x", 31)),
                              ChatLine("Congratulations! You earned the Alpha badge.")}));
    CliResult r = RunCli({"--output-dir", "Out", "parse", "nul.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.outLines(), (std::vector<std::string>{"Starting badges for Re", "Alpha"}));
    EXPECT_EQ(ws.Read("Out/Re.txt"), "Alpha Medal\r\nOld Medal\r\n");
    EXPECT_EQ(SnapshotFiles(ws.Path("Out")).size(), 1u);

    const std::string name(250, 'L');
    ws.Write("long.txt", CrLf({ChatLine("Welcome to City of Heroes, " + name),
                               ChatLine("Congratulations! You earned the Alpha badge.")}));
    r = RunCli({"--output-dir", "Out", "parse", "long.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ws.Read("Out/" + name + ".txt"), "Alpha Medal\r\n");
}
