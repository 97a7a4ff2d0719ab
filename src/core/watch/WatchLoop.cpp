#include "watch/WatchLoop.h"

#include "watch/ChatLogWatcher.h"
#include "watch/DirectoryChangeNotifier.h"
#include "host/EngineError.h"

#include <algorithm>

namespace hl {

namespace {

// Where the problem of a wake-up that failed as a whole lies (no list's path
// is this).
const std::string WakeUpPlace = "\n";

} // namespace

WatchLoop::WatchLoop(ChatLogWatcher& watcher, DirectoryChangeNotifier& notifier,
                     std::chrono::milliseconds pollInterval)
    : watcher_(watcher), notifier_(notifier), pollInterval_(pollInterval)
{
}

void WatchLoop::Attempt(void (*step)(ChatLogWatcher&, bool), bool lookForNewFiles)
{
    try {
        step(watcher_, lookForNewFiles);
        watcher_.Problems().Clear(WakeUpPlace);
    } catch (const std::exception& e) {
        watcher_.Problems().Raise(WakeUpPlace, e.what());
    }
}

void WatchLoop::StartWatcher()
{
    Attempt([](ChatLogWatcher& watcher, bool) { watcher.Start(); }, true);
}

bool WatchLoop::WaitForChange()
{
    // The looks at the directory keep their own beat, whatever came between
    // them and however long the work after each took: a line is never left
    // waiting longer than one interval for the next look.
    using Clock = std::chrono::steady_clock;
    Clock::time_point now = Clock::now();
    if (nextLook_ == Clock::time_point{})
        nextLook_ = now + pollInterval_;
    const auto timeout = std::max(std::chrono::milliseconds(0),
                                  std::chrono::ceil<std::chrono::milliseconds>(nextLook_ - now));
    const DirectoryChange change = notifier_.Wait(watcher_.ChatLogDirectory(), timeout);
    now = Clock::now();
    if (now >= nextLook_) {
        nextLook_ += pollInterval_;
        if (nextLook_ <= now)
            nextLook_ = now + pollInterval_;
    }
    return change == DirectoryChange::Contents;
}

void WatchLoop::TakeNewLines(bool lookForNewFiles)
{
    // Until the start has succeeded (say the badge list directory was
    // missing), every wake-up starts again.
    if (watcher_.Problems().Active(WakeUpPlace))
        lookForNewFiles = true;
    Attempt([](ChatLogWatcher& watcher, bool look) { watcher.TakeNewLines(look); }, lookForNewFiles);
}

void WatchLoop::Run(const std::atomic<bool>& stop)
{
    StartWatcher();
    while (!stop.load()) {
        const bool contentsOnly = WaitForChange();
        if (stop.load())
            break;
        TakeNewLines(!contentsOnly);
    }
}

} // namespace hl
