// honorledger-cli watch: follows the chat log directory while the game is
// played and imports each badge as its line is written, printing one line per
// login and per new badge, for example
//   20:31:22  Night Owl earned Alpha Medal (Exploration, Atlas Park: 17 left in the zone)
// Ctrl+C (or SIGTERM) ends it once the save under way is done, or at once
// while a save waits for another program's import (the lines it read stay in
// the chat log for the next watch or scan). Badges met before any login are
// offered to a character at the end, as parse does. With several chat log
// folders (a game account each) every folder is followed at once, each by a
// watcher of its own on a thread of its own: two accounts played at the same
// time each have their own current character and their own newest log.
#include "commands/Commands.h"

#include "CliSession.h"

#include "badgedb/BadgeDatabase.h"
#include "chatlog/ChatLogDirectories.h"
#include "watch/ChatLogWatcher.h"
#include "watch/DirectoryChangeNotifier.h"
#include "watch/WatchLoop.h"
#include "host/LockWaitNotice.h"
#include "host/WatchHost.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace hl::cli {

namespace {

std::atomic<bool> stopRequested{false};
// The notifiers of the folders followed (set before the signals are caught,
// cleared after the watch): the signal wakes every one.
constexpr size_t MostFolders = 64;
DirectoryChangeNotifier* activeNotifiers[MostFolders] = {};
std::atomic<size_t> activeCount{0};

extern "C" void RequestStop(int)
{
    stopRequested.store(true);
    const size_t count = activeCount.load();
    for (size_t i = 0; i < count; ++i)
        activeNotifiers[i]->Wake();
}

void CatchStopSignals()
{
#ifdef _WIN32
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
#else
    struct sigaction action{};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

// Lines go to standard output as they come; errors to standard error.
class TerminalWatchHost : public WatchHost {
public:
    void WatchLine(const std::string& line, WatchLineKind) override
    {
        std::string out = line + '\n';
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }
    void WatchStatus(const std::string&, const std::string&) override {}
    void WatchError(const std::string& message) override { std::cerr << message << std::endl; }
    void WatchErrorCleared(const std::string&, const std::string& line) override { std::cerr << line << std::endl; }
};

// The command line's notice of a wait for the lock, which Ctrl+C ends.
class StoppableLockWait : public LockWaitNotice {
public:
    explicit StoppableLockWait(LockWaitNotice& notice) : notice_(notice) {}
    void WaitingFor(const std::string& directory) override { notice_.WaitingFor(directory); }
    void StillWaiting() override { notice_.StillWaiting(); }
    void DoneWaiting() override { notice_.DoneWaiting(); }
    bool StopWaiting() override { return stopRequested.load(); }

private:
    LockWaitNotice& notice_;
};

struct WatchSettings {
    bool poll = false;
    int pollMilliseconds = static_cast<int>(DefaultWatchPollInterval.count());
};

} // namespace

void AddWatchCommand(CLI::App& app, CliSession& session, int& status)
{
    auto* cmd = app.add_subcommand(
        "watch", "Follow the chat log directory while the game is played and import each badge as it is earned");
    auto settings = std::make_shared<WatchSettings>();
    cmd->add_flag("--poll", settings->poll,
                  "Look at the directory every poll interval instead of waiting for change notification "
                  "(network folders)");
    cmd->add_option("--poll-interval", settings->pollMilliseconds,
                    "Milliseconds between two looks at the directory")
        ->check(CLI::Range(10, 600000));
    cmd->add_option_function<std::string>(
        "--orphans-to", [&session](const std::string& name) { session.chooser.presetOwner = name; },
        "At the end, give badges met before any login to this character (a name the orphan selector lists)");
    cmd->callback([&session, &status, settings] {
        TerminalWatchHost host;
        // One watcher per chat log folder; the first works with the
        // session's badge database, each other one with its own (one
        // connection per thread).
        struct Follower {
            std::unique_ptr<BadgeDatabase> data;
            std::unique_ptr<DirectoryChangeNotifier> notifier;
            std::unique_ptr<ChatLogWatcher> watcher;
            std::unique_ptr<WatchLoop> loop;
        };
        // Declared before the threads, which use them until they are joined.
        StoppableLockWait lockWait(session.lockWaitNotice);
        std::mutex turns;
        std::vector<Follower> followers;
        std::vector<std::thread> threads;
        const auto stopAll = [&] {
            stopRequested.store(true);
            for (auto& follower : followers)
                follower.notifier->Wake();
            for (auto& thread : threads)
                thread.join();
            threads.clear();
            activeCount.store(0);
        };
        try {
            session.LoadDirectories();
            std::vector<std::string> folders = ChatLogDirectoriesOf(session.directories);
            if (folders.size() > MostFolders)
                folders.resize(MostFolders);
            for (size_t i = 0; i < folders.size(); ++i) {
                Follower follower;
                if (i > 0)
                    follower.data = std::make_unique<BadgeDatabase>();
                follower.notifier = CreateDirectoryChangeNotifier(!settings->poll);
                follower.watcher = std::make_unique<ChatLogWatcher>(
                    session.directories, session.settings, i == 0 ? session.data : *follower.data, host, folders[i]);
                follower.watcher->SetLockWaitNotice(&lockWait);
                follower.watcher->TakeTurnsWith(turns);
                follower.loop = std::make_unique<WatchLoop>(*follower.watcher, *follower.notifier,
                                                            std::chrono::milliseconds(settings->pollMilliseconds));
                followers.push_back(std::move(follower));
            }
            for (size_t i = 0; i < followers.size(); ++i)
                activeNotifiers[i] = followers[i].notifier.get();
            activeCount.store(followers.size());
            CatchStopSignals();
            for (size_t i = 1; i < followers.size(); ++i)
                threads.emplace_back([&follower = followers[i]] {
                    try {
                        follower.loop->Run(stopRequested);
                    } catch (const std::exception& e) {
                        std::cerr << e.what() << std::endl;
                    }
                });
            followers.front().loop->Run(stopRequested);
            stopAll();
            for (auto& follower : followers)
                follower.watcher->GiveAwayOrphans(session.chooser);
            host.WatchLine("Stopped watching", WatchLineKind::Notice);
            status = ExitOk;
        } catch (const std::exception& e) {
            stopAll();
            std::cerr << e.what() << std::endl;
            status = ExitError;
        }
    });
}

} // namespace hl::cli
