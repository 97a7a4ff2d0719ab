// The change notifier on Windows: ReadDirectoryChangesW on the chat log
// directory with overlapped I/O, and an event that ends a wait early.
#include "watch/DirectoryChangeNotifier.h"

#include "text/FileSystem.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <vector>

namespace hl {

namespace {

// Between waits one asynchronous directory read stays outstanding, so changes that happen while
// the caller is busy are reported by the next Wait. Wait first has Arm make sure of that read,
// then sleeps on the wake event and the read's completion event; TakeResults boils a finished read
// down to one DirectoryChange and issues the next. An open directoryHandle_ marks the watch as in
// force. A failure closes it and sets missedSince_, which makes the next successful Arm report
// Names at once.
class WindowsChangeNotifier : public DirectoryChangeNotifier {
public:
    explicit WindowsChangeNotifier(bool useNotification)
        : useNotification_(useNotification), buffer_(64 * 1024)
    {
        // Auto-reset: a Wake that comes between waits stays set until a wait consumes it, and
        // several such wakes count as one.
        wakeEvent_ = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
        // Manual-reset: a completion stays signalled until Request resets it, so a wait that ends
        // for another reason doesn't lose it.
        overlapped_.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }

    ~WindowsChangeNotifier() override
    {
        // Must come first: the outstanding read still uses the event and buffer_.
        Disarm();
        ::CloseHandle(overlapped_.hEvent);
        ::CloseHandle(wakeEvent_);
    }

    DirectoryChange Wait(const std::string& directory, std::chrono::milliseconds timeout) override
    {
        DirectoryChange armed = Arm(directory);
        if (armed != DirectoryChange::None)
            return armed;

        // The wake event comes first because the lowest signalled index wins; finished results
        // then wait for the next call.
        HANDLE handles[2] = {wakeEvent_, overlapped_.hEvent};
        const DWORD count = directoryHandle_ != INVALID_HANDLE_VALUE ? 2 : 1;
        DWORD result = ::WaitForMultipleObjects(count, handles, FALSE, static_cast<DWORD>(timeout.count()));
        if (result != WAIT_OBJECT_0 + 1)
            return DirectoryChange::None;
        return TakeResults();
    }

    void Wake() noexcept override { ::SetEvent(wakeEvent_); }

    bool Notifying() const override { return directoryHandle_ != INVALID_HANDLE_VALUE; }

private:
    DirectoryChange Arm(const std::string& directory)
    {
        if (!useNotification_)
            return DirectoryChange::None;
        if (directoryHandle_ != INVALID_HANDLE_VALUE && watchedDirectory_ == directory)
            return DirectoryChange::None;
        Disarm();
        watchedDirectory_ = directory;
        // Opening a directory needs FILE_FLAG_BACKUP_SEMANTICS, and the full sharing mode lets
        // others rename or delete it meanwhile.
        directoryHandle_ = ::CreateFileW(ToFsPath(directory).c_str(), FILE_LIST_DIRECTORY,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
        if (directoryHandle_ == INVALID_HANDLE_VALUE || !Request()) {
            Disarm();
            missedSince_ = true;
            return DirectoryChange::None;
        }
        if (missedSince_) {
            missedSince_ = false;
            return DirectoryChange::Names;
        }
        return DirectoryChange::None;
    }

    bool Request()
    {
        ::ResetEvent(overlapped_.hEvent);
        return ::ReadDirectoryChangesW(directoryHandle_, buffer_.data(), static_cast<DWORD>(buffer_.size()), FALSE,
                                       FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME
                                           | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE,
                                       nullptr, &overlapped_, nullptr)
               != FALSE;
    }

    void Disarm()
    {
        if (directoryHandle_ != INVALID_HANDLE_VALUE) {
            ::CancelIoEx(directoryHandle_, &overlapped_);
            // Cancelling only asks: the system may write to buffer_ and overlapped_ until the read
            // has ended, so wait for that before closing.
            DWORD ignored = 0;
            ::GetOverlappedResult(directoryHandle_, &overlapped_, &ignored, TRUE);
            ::CloseHandle(directoryHandle_);
        }
        directoryHandle_ = INVALID_HANDLE_VALUE;
    }

    DirectoryChange TakeResults()
    {
        DWORD bytes = 0;
        if (!::GetOverlappedResult(directoryHandle_, &overlapped_, &bytes, FALSE)) {
            // The directory went away (or the watch broke): watch it again
            // at the next wait.
            Disarm();
            missedSince_ = true;
            return DirectoryChange::Names;
        }
        DirectoryChange change = DirectoryChange::None;
        if (bytes == 0) {
            change = DirectoryChange::Names;   // more changes than the buffer held
        } else {
            const auto* base = buffer_.data();
            // Names outranks Contents whatever the order: modified, added, modified gives
            // Contents, Names, Names. Each offset counts from its own record, and 0 marks the
            // last.
            for (DWORD offset = 0;;) {
                const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(base + offset);
                if (info->Action == FILE_ACTION_MODIFIED) {
                    if (change == DirectoryChange::None)
                        change = DirectoryChange::Contents;
                } else {
                    change = DirectoryChange::Names;
                }
                if (info->NextEntryOffset == 0)
                    break;
                offset += info->NextEntryOffset;
            }
        }
        // Only after the records are read, since the new read reuses buffer_. If it fails, the
        // change found is still returned.
        if (!Request()) {
            Disarm();
            missedSince_ = true;
        }
        return change;
    }

    bool useNotification_;
    HANDLE wakeEvent_ = nullptr;
    HANDLE directoryHandle_ = INVALID_HANDLE_VALUE;
    OVERLAPPED overlapped_{};
    // Must not be resized while a read is outstanding, nor exceed 64 KB, which
    // ReadDirectoryChangesW refuses for network directories.
    std::vector<std::uint8_t> buffer_;
    std::string watchedDirectory_;
    bool missedSince_ = false;
};

} // namespace

std::unique_ptr<DirectoryChangeNotifier> CreateDirectoryChangeNotifier(bool useNotification)
{
    return std::make_unique<WindowsChangeNotifier>(useNotification);
}

} // namespace hl
