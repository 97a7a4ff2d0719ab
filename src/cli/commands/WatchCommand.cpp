// honorledger-cli watch: follows the chat log directory while the game is
// played and imports each badge as its line is written, printing one line per
// login and per new badge, for example
//   20:31:22  Night Owl earned Alpha Medal (Exploration, Atlas Park: 17 left in the zone)
// Ctrl+C (or SIGTERM) ends it once the save under way is done, or at once
// while a save waits for another program's import (the lines it read stay in
// the chat log for the next watch or scan). Badges met before any login are
// offered to a character at the end, as parse does.
#include "commands/Commands.h"

#include "CliSession.h"

#include "watch/ChatLogWatcher.h"
#include "watch/DirectoryChangeNotifier.h"
#include "watch/WatchLoop.h"
#include "host/LockWaitNotice.h"
#include "host/WatchHost.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>

namespace hl::cli {

namespace {

std::atomic<bool> stopRequested{false};
DirectoryChangeNotifier* activeNotifier = nullptr;

extern "C" void RequestStop(int)
{
    stopRequested.store(true);
    if (activeNotifier)
        activeNotifier->Wake();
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
        try {
            session.LoadDirectories();
            auto notifier = CreateDirectoryChangeNotifier(!settings->poll);
            ChatLogWatcher watcher(session.directories, session.settings, session.data, host);
            StoppableLockWait lockWait(session.lockWaitNotice);
            watcher.SetLockWaitNotice(&lockWait);
            WatchLoop loop(watcher, *notifier, std::chrono::milliseconds(settings->pollMilliseconds));
            activeNotifier = notifier.get();
            CatchStopSignals();
            loop.Run(stopRequested);
            activeNotifier = nullptr;
            watcher.GiveAwayOrphans(session.chooser);
            host.WatchLine("Stopped watching", WatchLineKind::Notice);
            status = ExitOk;
        } catch (const std::exception& e) {
            activeNotifier = nullptr;
            std::cerr << e.what() << std::endl;
            status = ExitError;
        }
    });
}

} // namespace hl::cli
