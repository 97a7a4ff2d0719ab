// honorledger-cli watch, run as its own process while this test writes the
// chat logs as the game does: the chat log directory empty at the start, a
// badge before the first login, a line written in two pieces, a login that
// switches characters, a new day's file, the file cut short and written
// again, the directory gone for a moment; then Ctrl+C. Each step waits for
// the watcher's line (a generous deadline guards against a hang; nothing is
// timed) and the lists and the lines are checked at the end. Run once with
// change notification and once with polling.
#include "support/CliRunner.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

using namespace hl::test;
using V = std::vector<std::string>;

namespace {

// honorledger-cli watch in a child process, its standard output read line by line.
class WatchProcess {
public:
    explicit WatchProcess(const std::vector<std::string>& args)
    {
        int out[2], err[2];
        if (::pipe(out) != 0 || ::pipe(err) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            int null = ::open("/dev/null", O_RDONLY);
            ::dup2(null, STDIN_FILENO);
            ::close(out[0]);
            ::close(err[0]);
            std::vector<char*> argv;
            std::string program = HONORLEDGER_CLI;
            argv.push_back(program.data());
            std::vector<std::string> copy = args;
            for (auto& a : copy)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }

    ~WatchProcess()
    {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(out_);
        ::close(err_);
    }

    // Waits until a line holding `text` comes; false when none came within a
    // minute or the process ended.
    bool WaitForLine(const std::string& text)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (true) {
            for (; seen_ < lines_.size(); ++seen_)
                if (lines_[seen_].find(text) != std::string::npos) {
                    ++seen_;
                    return true;
                }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count())))
                return false;
        }
    }

    // Waits until standard error holds `text`; false when it did not within
    // a minute or the process ended.
    bool WaitForError(const std::string& text)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (err.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count())))
                return false;
        }
        return true;
    }

    // Ends it as a crash would.
    void Kill()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        ended_ = true;
    }

    // Sends SIGINT and waits for the end; returns the exit status (-1 for a signal).
    int Interrupt() { return Signal(SIGINT); }
    int Signal(int signal)
    {
        ::kill(pid_, signal);
        while (ReadSome(60000)) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ended_ = true;
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(err_, buffer, sizeof buffer)) > 0)
            err.append(buffer, static_cast<size_t>(got));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const V& Lines() const { return lines_; }
    std::string err;

private:
    // Reads what came on standard output (and standard error); false at the
    // end of standard output or after `ms`.
    bool ReadSome(int ms)
    {
        pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        if (::poll(fds, errOpen_ ? 2 : 1, ms) <= 0)
            return false;
        char buffer[4096];
        if (errOpen_ && (fds[1].revents & (POLLIN | POLLHUP))) {
            ssize_t got = ::read(err_, buffer, sizeof buffer);
            if (got > 0)
                err.append(buffer, static_cast<size_t>(got));
            else
                errOpen_ = false;
        }
        if (!(fds[0].revents & (POLLIN | POLLHUP)))
            return true;
        ssize_t got = ::read(out_, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        partial_.append(buffer, static_cast<size_t>(got));
        size_t end;
        while ((end = partial_.find('\n')) != std::string::npos) {
            lines_.push_back(partial_.substr(0, end));
            partial_.erase(0, end + 1);
        }
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    bool ended_ = false;
    bool errOpen_ = true;
    V lines_;
    size_t seen_ = 0;
    std::string partial_;
};

std::string At(const std::string& day, const std::string& clock, const std::string& text)
{
    return "2026-12-" + day + " " + clock + " " + text + "\r\n";
}
std::string Badge(const std::string& key) { return "Congratulations! You earned the " + key + " badge."; }

class WatchFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "Exploration", "Atlas Park", ""},
                               {"Beta", "Beta Medal", "Exploration", "Atlas Park", ""},
                               {"Gamma", "Gamma Medal", "History", "", ""},
                               {"Delta", "Delta Medal", "Accolade", "", ""}});
        ws.MakeDirectory("logs");
        ws.MakeDirectory("Out");
        ws.Write("Out/Rex.txt", "Zeta\r\n");
    }

    void Append(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(ws.Path("logs/" + name), std::ios::binary | std::ios::app);
        out << bytes;
    }

    // Waits until a list holds `content`; false after a minute.
    bool WaitForList(const std::string& list, const std::string& content) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (ws.Exists("Out/" + list) && ws.Read("Out/" + list) == content)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    TestWorkspace ws;
};

class WatchCommandTest : public WatchFixture, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(WatchCommandTest, FollowsTheGameAndEndsCleanlyOnCtrlC)
{
    std::vector<std::string> args = {"--chatlog-dir", "logs", "--output-dir", "Out", "watch", "--orphans-to", "Rex"};
    args.insert(args.end(), GetParam().begin(), GetParam().end());
    WatchProcess watch(args);
    const std::string day1 = "chatlog 2026-12-16.txt", day2 = "chatlog 2026-12-17.txt";

    Append(day1, At("16", "20:00:00", Badge("Delta")));
    ASSERT_TRUE(watch.WaitForLine("Delta Medal earned before any login"));

    Append(day1, At("16", "20:31:00", "Welcome to City of Heroes, Night Owl"));
    Append(day1, "2026-12-16 20:31:22 Congratulations! You earned the Alp");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Append(day1, "ha badge.\r\n");
    ASSERT_TRUE(watch.WaitForLine("Night Owl earned Alpha Medal"));

    Append(day1, At("16", "21:00:00", "Now entering the Rogue Isles, Rex") + At("16", "21:00:01", Badge("Gamma")));
    ASSERT_TRUE(watch.WaitForLine("Rex earned Gamma Medal"));

    ws.Write("logs/" + day2, At("17", "00:00:05", Badge("Beta")));
    ASSERT_TRUE(watch.WaitForLine("Rex earned Beta Medal"));

    ws.Write("logs/" + day2, At("17", "00:10:00", "Welcome to City of Heroes, Night Owl"));
    ASSERT_TRUE(watch.WaitForLine("Now playing Night Owl"));

    std::filesystem::rename(ws.Path("logs"), ws.Path("logs.away"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::filesystem::rename(ws.Path("logs.away"), ws.Path("logs"));
    Append(day2, At("17", "00:11:00", Badge("Beta")));
    ASSERT_TRUE(watch.WaitForLine("Night Owl earned Beta Medal"));

    EXPECT_EQ(watch.Interrupt(), 0);
    // The directory's absence is said, and its return, when the watcher
    // looked while it was away.
    if (!watch.err.empty()) {
        EXPECT_EQ(watch.err, "The chat log directory \"logs\" is missing\nThe chat log directory \"logs\" is back\n");
    }
    const std::string logs = "logs/";
    EXPECT_EQ(watch.Lines(),
              (V{"Watching " + logs + day1,
                 "20:00:00  Delta Medal earned before any login: kept as an orphan (Accolade)",
                 "20:31:00  Now playing Night Owl",
                 "20:31:22  Night Owl earned Alpha Medal (Exploration, Atlas Park: 1 left in the zone)",
                 "21:00:00  Now playing Rex", "21:00:01  Rex earned Gamma Medal (History)",
                 "Watching " + logs + day2,
                 "00:00:05  Rex earned Beta Medal (Exploration, Atlas Park: 1 left in the zone)",
                 "Reading " + logs + day2 + " again from its start", "00:10:00  Now playing Night Owl",
                 "00:11:00  Night Owl earned Beta Medal (Exploration, Atlas Park: 0 left in the zone)",
                 "Adding orphaned badges to Rex", "Stopped watching"}));
    EXPECT_EQ(ws.Read("Out/Night Owl.txt"), "Alpha Medal\r\nBeta Medal\r\n");
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Beta Medal\r\nDelta Medal\r\nGamma Medal\r\nZeta\r\n");
    const std::string ini = ws.Read("honorledger.ini");
    EXPECT_NE(ini.find("lastyear=2026\r\nlastmonth=12\r\nlastday=17\r\nlasthero=Night Owl\r\n"), std::string::npos)
        << ini;
    // No temporary file is left beside the lists.
    EXPECT_EQ(SnapshotFiles(ws.Path("Out")).size(), 2u);
}

// Two game accounts played at once: each folder is followed, each with its
// own current character and its own newest log, and each keeps its own
// stored position.
TEST_P(WatchCommandTest, FollowsEveryAccountsFolderWithItsOwnCharacter)
{
    ws.MakeDirectory("PlayerOne/Logs");
    ws.MakeDirectory("AltAccount/Logs");
    ASSERT_EQ(RunCli({"options", "--chatlog-dir", "PlayerOne/Logs", "--chatlog-dir", "AltAccount/Logs",
                      "--output-dir", "Out"})
                  .status,
              0);
    const auto append = [&](const std::string& log, const std::string& bytes) {
        std::ofstream out(ws.Path(log), std::ios::binary | std::ios::app);
        out << bytes;
    };
    const std::string one = "PlayerOne/Logs/chatlog 2026-12-16.txt", alt = "AltAccount/Logs/chatlog 2026-12-16.txt";
    std::vector<std::string> args = {"watch"};
    args.insert(args.end(), GetParam().begin(), GetParam().end());
    WatchProcess watch(args);

    append(one, At("16", "20:00:00", "Welcome to City of Heroes, Night Owl") + At("16", "20:00:01", Badge("Alpha")));
    ASSERT_TRUE(watch.WaitForLine("Night Owl earned Alpha Medal"));
    append(alt, At("16", "20:05:00", "Welcome to City of Heroes, Rex") + At("16", "20:05:01", Badge("Gamma")));
    ASSERT_TRUE(watch.WaitForLine("Rex earned Gamma Medal"));
    // The first account's character is still Night Owl there.
    append(one, At("16", "20:10:00", Badge("Beta")));
    ASSERT_TRUE(watch.WaitForLine("Night Owl earned Beta Medal"));
    EXPECT_EQ(watch.Interrupt(), 0);
    EXPECT_EQ(watch.err, "");

    EXPECT_EQ(ws.Read("Out/Night Owl.txt"), "Alpha Medal\r\nBeta Medal\r\n");
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Gamma Medal\r\nZeta\r\n");
    const std::string ini = ws.Read("honorledger.ini");
    EXPECT_NE(ini.find("lastyear=2026\r\nlastmonth=12\r\nlastday=16\r\nlasthero=Night Owl\r\n"), std::string::npos)
        << ini;
    EXPECT_NE(ini.find("\r\nAltAccount/Logs=2026,12,16,Rex,\r\n"), std::string::npos) << ini;
    // A scan afterwards finds nothing new in either folder.
    const CliResult scan = RunCli({"scan"});
    EXPECT_EQ(scan.status, 0) << scan.err;
    EXPECT_EQ(ws.Read("Out/Night Owl.txt"), "Alpha Medal\r\nBeta Medal\r\n");
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Gamma Medal\r\nZeta\r\n");
}

// Stopped after midnight, by Ctrl+C and then by a kill, the watcher goes on
// each time it is started again with the character carried into today's file.
TEST_P(WatchCommandTest, ARestartAfterMidnightKeepsTheCarriedCharacter)
{
    std::vector<std::string> args = {"--chatlog-dir", "logs", "--output-dir", "Out", "watch"};
    args.insert(args.end(), GetParam().begin(), GetParam().end());
    const std::string day1 = "chatlog 2026-12-16.txt", day2 = "chatlog 2026-12-17.txt";
    Append(day1, At("16", "23:50:00", "Welcome to City of Heroes, Carry!"));
    Append(day2, At("17", "00:10:00", Badge("Alpha")));
    {
        WatchProcess watch(args);
        ASSERT_TRUE(watch.WaitForLine("Carry earned Alpha Medal"));
        EXPECT_EQ(watch.Interrupt(), 0);
    }
    Append(day2, At("17", "00:20:00", Badge("Beta")));
    {
        WatchProcess watch(args);
        ASSERT_TRUE(watch.WaitForLine("Carry earned Beta Medal"));
    }   // killed
    Append(day2, At("17", "00:30:00", Badge("Gamma")));
    WatchProcess watch(args);
    ASSERT_TRUE(watch.WaitForLine("Carry earned Gamma Medal"));
    EXPECT_EQ(watch.Interrupt(), 0);
    EXPECT_EQ(watch.err, "");
    EXPECT_EQ(ws.Read("Out/Carry.txt"), "Alpha Medal\r\nBeta Medal\r\nGamma Medal\r\n");
    const std::string ini = ws.Read("honorledger.ini");
    EXPECT_NE(ini.find("lastday=17\r\nlasthero=Carry\r\nstarthero=Carry\r\n"), std::string::npos) << ini;
}

// A watcher, a scan and a parse at work on the same character at once: each
// takes the output directory's lock for its read, change and write of the
// list, so no badge of any of them is lost.
TEST_P(WatchCommandTest, WatcherBesideAScanAndAParseLosesNothing)
{
    std::string old;
    for (int i = 0; i < 50; ++i)
        old += "Old " + std::to_string(100 + i) + "\r\n";
    ws.Write("Out/Night Owl.txt", old);
    const std::string day = "chatlog 2026-12-17.txt";
    Append(day, At("17", "10:00:00", "Welcome to City of Heroes, Night Owl"));
    std::vector<std::string> args = {"--chatlog-dir", "logs", "--output-dir", "Out", "watch"};
    args.insert(args.end(), GetParam().begin(), GetParam().end());
    WatchProcess watch(args);
    ASSERT_TRUE(watch.WaitForLine("Now playing Night Owl"));

    constexpr int Rounds = 20, PerRound = 10;
    std::vector<std::string> expected;
    for (int i = 0; i < 50; ++i)
        expected.push_back("Old " + std::to_string(100 + i));
    for (int round = 0; round < Rounds; ++round) {
        std::string parsed = At("17", "11:00:00", "Welcome to City of Heroes, Night Owl");
        for (int i = 0; i < PerRound; ++i) {
            const std::string tag = std::to_string(100 + round) + "-" + std::to_string(i);
            parsed += At("17", "11:00:01", Badge("Parsed " + tag));
            expected.push_back("Parsed " + tag);
            expected.push_back("Live " + tag);
        }
        ws.Write("parse.txt", parsed);
        CliResult parse, scan;
        std::thread parser([&] { parse = RunCli({"--chatlog-dir", "logs", "--output-dir", "Out", "parse", "parse.txt"}); });
        std::thread scanner([&] { scan = RunCli({"--chatlog-dir", "logs", "--output-dir", "Out", "scan"}); });
        for (int i = 0; i < PerRound; ++i) {
            // One whole line per write, as the game writes: the scan never
            // meets half a line.
            Append(day, At("17", "12:00:00", Badge("Live " + std::to_string(100 + round) + "-" + std::to_string(i))));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        parser.join();
        scanner.join();
        EXPECT_EQ(parse.status, 0) << parse.err;
        EXPECT_EQ(scan.status, 0) << scan.err;
    }
    // The scans import the watched file too, so a Live badge may be in the
    // list before the watcher gets to it: a last badge after them all shows
    // when the watcher has taken in every line before it.
    Append(day, At("17", "13:00:00", Badge("Final")));
    expected.push_back("Final");
    ASSERT_TRUE(watch.WaitForLine("Night Owl earned Final"));
    EXPECT_EQ(watch.Interrupt(), 0);
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> listed;
    std::istringstream list(ws.Read("Out/Night Owl.txt"));
    for (std::string entry; std::getline(list, entry);)
        listed.push_back(entry.substr(0, entry.size() - 1));
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
}

// Faults of a player's machine, each a script of the same shape: the watcher
// starts, the game writes, the watcher is stopped (Ctrl+C) or killed, another
// one starts (or a scan runs), the game writes on; then the lists and the
// stored keys show that nothing was lost, blocked or taken half.
struct WatchFault {
    std::string name;
    std::function<void(WatchFixture&)> setUp;
    std::function<void(WatchFixture&, WatchProcess&)> first, second;
    std::vector<std::pair<std::string, std::string>> lists;   // list file in Out, content ("(none)": no file)
    std::string keys;   // the scan keys' lines in honorledger.ini
};

const std::string Today = "chatlog 2026-12-17.txt";

const std::vector<WatchFault> WatchFaults = {
    {"ReadOnlyListBlocksNoOther",
     [](WatchFixture& t) {
         t.ws.Write("Out/Bob.txt", "Zeta\r\n");
         std::filesystem::permissions(t.ws.Path("Out/Bob.txt"), std::filesystem::perms::owner_read);
     },
     [](WatchFixture& f, WatchProcess& watch) {
         f.Append(Today, At("17", "10:00:00", "Welcome to City of Heroes, Bob") + At("17", "10:00:01", Badge("Alpha")));
         ASSERT_TRUE(watch.WaitForLine("Bob earned Alpha Medal"));
         f.Append(Today, At("17", "10:01:00", "Welcome to City of Heroes, Carol") + At("17", "10:01:01", Badge("Beta")));
         ASSERT_TRUE(watch.WaitForLine("Carol earned Beta Medal"));
         EXPECT_EQ(f.ws.Read("Out/Carol.txt"), "Beta Medal\r\n");
         ASSERT_TRUE(watch.WaitForError("Out/Bob.txt"));
         EXPECT_EQ(watch.err, "Unable to create file \"Out/Bob.txt\": its new badges are kept and tried again\n");
         watch.Kill();
     },
     [](WatchFixture& f, WatchProcess& watch) {
         f.Append(Today, At("17", "10:02:00", Badge("Gamma")));
         ASSERT_TRUE(watch.WaitForLine("Carol earned Gamma Medal"));
         std::filesystem::permissions(f.ws.Path("Out/Bob.txt"), std::filesystem::perms::owner_write,
                                      std::filesystem::perm_options::add);
         ASSERT_TRUE(f.WaitForList("Bob.txt", "Alpha Medal\r\nZeta\r\n"));
         ASSERT_TRUE(watch.WaitForError("The kept badges are saved to \"Out/Bob.txt\""));
         EXPECT_EQ(watch.Interrupt(), 0);
         EXPECT_EQ(watch.err, "Unable to create file \"Out/Bob.txt\": its new badges are kept and tried again\n"
                              "The kept badges are saved to \"Out/Bob.txt\"\n");
     },
     {{"Bob.txt", "Alpha Medal\r\nZeta\r\n"}, {"Carol.txt", "Beta Medal\r\nGamma Medal\r\n"}},
     "lastyear=2026\r\nlastmonth=12\r\nlastday=17\r\nlasthero=Carol\r\n"},
    {"CtrlCEndsAWaitForTheLockAndTheLinesStayForTheNextScan",
     [](WatchFixture&) {},
     [](WatchFixture& f, WatchProcess& watch) {
         ASSERT_TRUE(watch.WaitForLine("Watching"));
         const int lock = ::open(f.ws.Path("Out/.honorledger.lock").c_str(), O_RDWR | O_CREAT, 0666);
         ASSERT_EQ(::flock(lock, LOCK_EX), 0);   // another program imports
         f.Append(Today, At("17", "10:00:00", "Welcome to City of Heroes, Night Owl") + At("17", "10:00:01", Badge("Alpha")));
         ASSERT_TRUE(watch.WaitForError("Waiting for another import"));
         const auto asked = std::chrono::steady_clock::now();
         EXPECT_EQ(watch.Interrupt(), 0);
         // Far within the wait's bound of a minute.
         EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(10));
         EXPECT_NE(watch.err.find("Stopped while waiting for another import into \"Out\" to finish: nothing was written"),
                   std::string::npos) << watch.err;
         EXPECT_FALSE(f.ws.Exists("Out/Night Owl.txt"));
         ::close(lock);
         // The lines read but not saved are still in the log: a scan takes them.
         CliResult scan = RunCli({"--chatlog-dir", "logs", "--output-dir", "Out", "scan"});
         EXPECT_EQ(scan.status, 0) << scan.err;
     },
     [](WatchFixture& f, WatchProcess& watch) {
         f.Append(Today, At("17", "10:05:00", Badge("Beta")));
         ASSERT_TRUE(watch.WaitForLine("Night Owl earned Beta Medal"));
         EXPECT_EQ(watch.Interrupt(), 0);
     },
     {{"Night Owl.txt", "Alpha Medal\r\nBeta Medal\r\n"}},
     "lastyear=2026\r\nlastmonth=12\r\nlastday=17\r\nlasthero=Night Owl\r\n"},
    {"LeftoverTemporaryFilesOfAKilledWatcherAreRemoved",
     [](WatchFixture& t) {
         // As a watcher killed in the middle of a save leaves it.
         t.ws.Write("Out/.hl-99999-3.tmp", "Alpha Medal\r\n");
         std::filesystem::last_write_time(t.ws.Path("Out/.hl-99999-3.tmp"),
                                          std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));
     },
     [](WatchFixture& f, WatchProcess& watch) {
         f.Append(Today, At("17", "10:00:00", "Welcome to City of Heroes, Night Owl") + At("17", "10:00:01", Badge("Alpha")));
         ASSERT_TRUE(watch.WaitForLine("Night Owl earned Alpha Medal"));
         watch.Kill();
     },
     [](WatchFixture& f, WatchProcess& watch) {
         f.Append(Today, At("17", "10:05:00", Badge("Beta")));
         ASSERT_TRUE(watch.WaitForLine("Night Owl earned Beta Medal"));
         EXPECT_EQ(watch.Interrupt(), 0);
         EXPECT_EQ(watch.err, "");
     },
     {{"Night Owl.txt", "Alpha Medal\r\nBeta Medal\r\n"}, {".hl-99999-3.tmp", "(none)"}},
     "lastyear=2026\r\nlastmonth=12\r\nlastday=17\r\nlasthero=Night Owl\r\n"},
};

class WatchFaultScript : public WatchFixture, public ::testing::WithParamInterface<WatchFault> {
protected:
    std::vector<std::string> Args() const { return {"--chatlog-dir", "logs", "--output-dir", "Out", "watch"}; }
};

TEST_P(WatchFaultScript, HoldsAcrossAStopOrAKill)
{
    const WatchFault& script = GetParam();
    ws.Write("logs/" + Today, "");
    script.setUp(*this);
    {
        WatchProcess watch(Args());
        script.first(*this, watch);
        if (HasFatalFailure())
            return;
    }
    {
        WatchProcess watch(Args());
        ASSERT_TRUE(watch.WaitForLine("Watching"));
        script.second(*this, watch);
    }
    for (const auto& [list, content] : script.lists)
        EXPECT_EQ(ws.Exists("Out/" + list) ? ws.Read("Out/" + list) : "(none)", content) << list;
    const std::string ini = ws.Read("honorledger.ini");
    EXPECT_NE(ini.find(script.keys), std::string::npos) << ini;
}

INSTANTIATE_TEST_SUITE_P(Faults, WatchFaultScript, ::testing::ValuesIn(WatchFaults),
                         [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Waiting, WatchCommandTest,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"--poll", "--poll-interval", "100"}),
                         [](const auto& info) { return info.param.empty() ? "Notification" : "Polling"; });

} // namespace
