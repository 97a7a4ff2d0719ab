// Waiting for the game to write: the platform's change notification on the
// chat log directory (inotify on Linux, ReadDirectoryChangesW on Windows),
// with a plain timed wait where the platform or the folder gives none
// (network folders, some Wine prefixes) or where it is switched off. The
// watcher reads the directory again after every wait, whatever it returns,
// so a missed notification costs at most one wait.
#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace hl {

// What a wait found out.
enum class DirectoryChange {
    None,      // the time passed, or Wake was called: nothing is known
    Contents,  // a file in the directory was written to
    Names,     // files came, went or were renamed, or the directory itself did
};

class DirectoryChangeNotifier {
public:
    virtual ~DirectoryChangeNotifier() = default;

    // Waits until something changes in `directory`, Wake is called or
    // `timeout` passes. A directory that is missing, or that cannot be
    // watched, is tried again at the next wait; meanwhile each wait lasts the
    // whole timeout. Called by one thread at a time.
    virtual DirectoryChange Wait(const std::string& directory, std::chrono::milliseconds timeout) = 0;

    // Ends the current or the next wait at once. Safe from any thread and
    // from a signal handler.
    virtual void Wake() noexcept = 0;

    // Whether the last wait was backed by change notification (false: plain
    // timed waits, i.e. polling).
    virtual bool Notifying() const = 0;
};

// The platform's notifier; with `useNotification` false, or where the
// platform has none, one that only waits for the timeout or a wake.
std::unique_ptr<DirectoryChangeNotifier> CreateDirectoryChangeNotifier(bool useNotification);

} // namespace hl
