// Runs the chat log watcher on the calling thread: start, then wait for a
// change in the chat log directory (or the poll interval) and take the new
// lines, until asked to stop. A stop request is seen between two wake-ups,
// so the save under way is always finished first. Errors (settings that
// cannot be written, an unreadable chat log) are problems of the watcher,
// told once each until they are over, and the watch goes on: the same lines
// are tried again at the next wake-up.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

namespace hl {

class ChatLogWatcher;
class DirectoryChangeNotifier;

// The default time between two looks at the directory when no notification
// comes: the whole wait without change notification, a safety net with it.
inline constexpr std::chrono::milliseconds DefaultWatchPollInterval{2000};

class WatchLoop {
public:
    WatchLoop(ChatLogWatcher& watcher, DirectoryChangeNotifier& notifier,
              std::chrono::milliseconds pollInterval = DefaultWatchPollInterval);

    // Returns when `stop` is set (and the notifier woken).
    void Run(const std::atomic<bool>& stop);

    // One step of Run: waits once, then takes what came. For hosts that wait
    // on one thread and work on another, the two halves are also apart.
    bool WaitForChange();   // whether only file contents changed
    void TakeNewLines(bool lookForNewFiles);
    void StartWatcher();

private:
    void Attempt(void (*step)(ChatLogWatcher&, bool), bool lookForNewFiles);

    ChatLogWatcher& watcher_;
    DirectoryChangeNotifier& notifier_;
    std::chrono::milliseconds pollInterval_;
    std::chrono::steady_clock::time_point nextLook_{};   // when the next look is due
};

} // namespace hl
