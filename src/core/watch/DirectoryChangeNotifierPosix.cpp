// The change notifier on POSIX systems: inotify on Linux; elsewhere, and when
// notification is switched off, timed waits. A pipe to itself ends a wait
// early (write() is safe in a signal handler).
#include "watch/DirectoryChangeNotifier.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <system_error>

#ifdef __linux__
#include <sys/inotify.h>
#endif

namespace hl {

namespace {

class PosixChangeNotifier : public DirectoryChangeNotifier {
public:
    explicit PosixChangeNotifier(bool useNotification)
    {
        if (::pipe(wakePipe_) != 0)
            throw std::system_error(errno, std::generic_category(), "pipe");
        for (int fd : wakePipe_) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
#ifdef __linux__
        if (useNotification)
            inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
#else
        (void)useNotification;
#endif
    }

    ~PosixChangeNotifier() override
    {
        if (inotify_ >= 0)
            ::close(inotify_);
        ::close(wakePipe_[0]);
        ::close(wakePipe_[1]);
    }

    DirectoryChange Wait(const std::string& directory, std::chrono::milliseconds timeout) override
    {
        DirectoryChange armed = Arm(directory);
        if (armed != DirectoryChange::None)
            return armed;   // changes may have been missed while no watch was in force

        pollfd fds[2] = {{wakePipe_[0], POLLIN, 0}, {inotify_, POLLIN, 0}};
        const nfds_t count = watch_ >= 0 ? 2 : 1;
        int ready = ::poll(fds, count, static_cast<int>(timeout.count()));
        if (ready <= 0)
            return DirectoryChange::None;
        if (fds[0].revents != 0) {
            DrainWakePipe();
            return DirectoryChange::None;
        }
        return ReadEvents();
    }

    void Wake() noexcept override
    {
        const char byte = 1;
        [[maybe_unused]] ssize_t written = ::write(wakePipe_[1], &byte, 1);
    }

    bool Notifying() const override { return watch_ >= 0; }

private:
    // Puts a watch on `directory` unless one is in force. Returns Names when
    // a new watch was put on after a failed one.
    DirectoryChange Arm(const std::string& directory)
    {
#ifdef __linux__
        if (inotify_ < 0)
            return DirectoryChange::None;
        if (watch_ >= 0 && watchedDirectory_ == directory)
            return DirectoryChange::None;
        Disarm();
        watch_ = ::inotify_add_watch(inotify_, directory.c_str(),
                                     IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM
                                         | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF
                                         | IN_ONLYDIR);
        watchedDirectory_ = directory;
        if (watch_ < 0) {
            missedSince_ = true;
            return DirectoryChange::None;
        }
        if (missedSince_) {
            missedSince_ = false;
            return DirectoryChange::Names;
        }
#else
        (void)directory;
#endif
        return DirectoryChange::None;
    }

    void Disarm()
    {
#ifdef __linux__
        if (watch_ >= 0)
            ::inotify_rm_watch(inotify_, watch_);
#endif
        watch_ = -1;
    }

    DirectoryChange ReadEvents()
    {
        DirectoryChange change = DirectoryChange::None;
#ifdef __linux__
        alignas(inotify_event) char buffer[16384];
        while (true) {
            ssize_t got = ::read(inotify_, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (char* p = buffer; p < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                p += sizeof(inotify_event) + event->len;
                if (event->mask & IN_Q_OVERFLOW) {
                    change = DirectoryChange::Names;
                } else if (event->wd != watch_) {
                    continue;   // left over from a watch already taken off
                } else if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
                    // The directory went: watch it again (or wait for it to
                    // come back) at the next wait.
                    Disarm();
                    missedSince_ = true;
                    change = DirectoryChange::Names;
                } else if (event->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) {
                    change = DirectoryChange::Names;
                } else if (change == DirectoryChange::None) {
                    change = DirectoryChange::Contents;
                }
            }
        }
#endif
        return change;
    }

    void DrainWakePipe()
    {
        char buffer[64];
        while (::read(wakePipe_[0], buffer, sizeof buffer) > 0) {
        }
    }

    int wakePipe_[2] = {-1, -1};
    int inotify_ = -1;
    int watch_ = -1;
    std::string watchedDirectory_;
    bool missedSince_ = false;
};

} // namespace

std::unique_ptr<DirectoryChangeNotifier> CreateDirectoryChangeNotifier(bool useNotification)
{
    return std::make_unique<PosixChangeNotifier>(useNotification);
}

} // namespace hl
