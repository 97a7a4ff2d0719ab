// One writer at a time: an exclusive lock, shared with every other process,
// taken through a lock file that is never deleted. The system frees the lock
// when its holder ends, however it ends, so a killed program never leaves a
// stale lock behind. A lock held elsewhere is waited for, with a notice to the
// host, up to a bound (60 s); then the action gives up with an error, before
// it has written anything.
#pragma once

#include "platform/NativeFile.h"

#include <chrono>
#include <optional>
#include <string>

namespace hl {

class LockWaitNotice;

class WriterLock {
public:
    // What one lock guards: the lock file's path, the name the host shows
    // while waiting, and the error given when the wait is too long.
    struct Target {
        std::string lockFile;
        std::string shownName;
        std::string gaveUpMessage;
        std::string stoppedMessage;   // the error when the wait was asked to stop
        // The directory whose leftover temporary files the holder removes
        // (none when empty).
        std::optional<std::string> sweptDirectory;
    };

    // Takes the lock (Acquire). `notice` may be null: the wait is silent.
    WriterLock(Target target, LockWaitNotice* notice);
    ~WriterLock();
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    // Lets other programs in (while this one waits for its user, say).
    void Release();
    // Takes the lock again after Release. Throws EngineError with the
    // target's message when it stays held elsewhere past the bound, or when
    // the notice asks the wait to stop.
    void Acquire();

    // The lock guarding the badge lists of an output directory: its file
    // ".honorledger.lock" lies in that directory. A directory that does not
    // exist (or cannot hold a file) gets no lock, since no list can be
    // written there either. Whoever takes it removes the temporary files
    // that killed programs left in the directory.
    static Target ForOutputDirectory(const std::string& directory);
    // The lock guarding a settings file: "NAME.lock" beside it. Whoever takes
    // it removes the temporary files that killed programs left beside it.
    static Target ForSettingsFile(const std::string& fileName);

    // How long a lock held elsewhere is waited for (60 s); tests shorten it.
    static void SetWaitBound(std::chrono::milliseconds bound);
    static std::chrono::milliseconds WaitBound();

private:
    Target target_;
    LockWaitNotice* notice_;
    platform::NativeFile file_;
};

} // namespace hl
