/*
 * Runs the chat log watch until the stop flag is set: one start, then a wait and a read in turn.
 * Start and reads share one error filter, whose stored message also makes the next read look for
 * new files.
 */
#include "chatlog/WatchLoop.h"

#include "chatlog/ChatLogWatcher.h"
#include "chatlog/DirectoryChangeNotifier.h"
#include "host/EngineError.h"
#include "host/WatchHost.h"

namespace hl {

WatchLoop::WatchLoop(ChatLogWatcher& watcher, DirectoryChangeNotifier& notifier, WatchHost& host,
                     std::chrono::milliseconds pollInterval)
    : watcher_(watcher), notifier_(notifier), host_(host), pollInterval_(pollInterval)
{
}

void WatchLoop::Attempt(void (*step)(ChatLogWatcher&, bool), bool lookForNewFiles)
{
    try {
        step(watcher_, lookForNewFiles);
        lastError_.clear();
    } catch (const std::exception& e) {
        // The same failure on every round is told once; a success in between clears the text, so
        // its return is told again.
        if (lastError_ != e.what()) {
            lastError_ = e.what();
            host_.WatchError(lastError_);
        }
    }
}

void WatchLoop::StartWatcher()
{
    Attempt([](ChatLogWatcher& watcher, bool) { watcher.Start(); }, true);
}

bool WatchLoop::WaitForChange()
{
    return notifier_.Wait(watcher_.ChatLogDirectory(), pollInterval_) == DirectoryChange::Contents;
}

void WatchLoop::TakeNewLines(bool lookForNewFiles)
{
    // Until the start has succeeded (say the badge list directory was
    // missing), every wake-up starts again.
    if (!lastError_.empty())
        lookForNewFiles = true;
    Attempt([](ChatLogWatcher& watcher, bool look) { watcher.TakeNewLines(look); }, lookForNewFiles);
}

void WatchLoop::Run(const std::atomic<bool>& stop)
{
    StartWatcher();
    while (!stop.load()) {
        const bool contentsOnly = WaitForChange();
        // The flag may be set during the wait, so it is tested again before reading.
        if (stop.load())
            break;
        TakeNewLines(!contentsOnly);
    }
}

} // namespace hl
