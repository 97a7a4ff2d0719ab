#include "text/WriterLock.h"

#include "host/EngineError.h"
#include "host/LockWaitNotice.h"
#include "text/FileSystem.h"

#include <atomic>
#include <thread>

namespace hl {

namespace {

constexpr auto DefaultWaitBound = std::chrono::seconds(60);
constexpr auto PollInterval = std::chrono::milliseconds(50);

std::atomic<long long>& WaitBoundMs()
{
    static std::atomic<long long> bound{std::chrono::milliseconds(DefaultWaitBound).count()};
    return bound;
}

std::string Seconds(std::chrono::milliseconds bound)
{
    const long long s = (bound.count() + 999) / 1000;
    return std::to_string(s) + (s == 1 ? " second" : " seconds");
}

} // namespace

void WriterLock::SetWaitBound(std::chrono::milliseconds bound) { WaitBoundMs() = bound.count(); }

std::chrono::milliseconds WriterLock::WaitBound() { return std::chrono::milliseconds(WaitBoundMs().load()); }

WriterLock::Target WriterLock::ForOutputDirectory(const std::string& directory)
{
    // An empty setting means the current directory: the host names it.
    const std::string shown = directory.empty() ? CurrentDirectory() : directory;
    return {WithTrailingSeparator(directory) + ".honorledger.lock", shown,
            "Another import into " + QuotedPath(shown) + " did not finish within " + Seconds(WaitBound())
                + ": nothing was written",
            "Stopped while waiting for another import into " + QuotedPath(shown) + " to finish: nothing was written",
            directory};
}

WriterLock::Target WriterLock::ForSettingsFile(const std::string& fileName)
{
    return {fileName + ".lock", fileName,
            "Another program kept the settings file " + QuotedPath(fileName) + " busy for more than "
                + Seconds(WaitBound()) + ": nothing was written",
            "Stopped while waiting for the settings file " + QuotedPath(fileName) + ": nothing was written",
            FromFsPath(ToFsPath(fileName).parent_path())};
}

WriterLock::WriterLock(Target target, LockWaitNotice* notice) : target_(std::move(target)), notice_(notice)
{
    Acquire();
}

WriterLock::~WriterLock() = default;

void WriterLock::Release() { file_ = platform::NativeFile(); }

void WriterLock::Acquire()
{
    if (file_.IsOpen())
        return;
    // A path the system cannot hold, a missing directory or one where no file
    // can be made: no list can be written there, and the write says so.
    if (HoldsNul(target_.lockFile) || !file_.OpenLockFile(ToFsPath(target_.lockFile)))
        return;
    auto state = file_.TryLockExclusive();
    if (state == platform::NativeFile::Lock::HeldElsewhere) {
        const auto deadline = std::chrono::steady_clock::now() + WaitBound();
        if (notice_)
            notice_->WaitingFor(target_.shownName);
        bool stopped = false;
        while (state == platform::NativeFile::Lock::HeldElsewhere && std::chrono::steady_clock::now() < deadline) {
            if (notice_ && notice_->StopWaiting()) {
                stopped = true;
                break;
            }
            std::this_thread::sleep_for(PollInterval);
            if (notice_)
                notice_->StillWaiting();
            state = file_.TryLockExclusive();
        }
        if (notice_)
            notice_->DoneWaiting();
        if (state == platform::NativeFile::Lock::HeldElsewhere) {
            file_ = platform::NativeFile();
            throw EngineError(stopped ? target_.stoppedMessage : target_.gaveUpMessage);
        }
    }
    // No other writer is at work: what a killed one left can go.
    if (state == platform::NativeFile::Lock::Taken && target_.sweptDirectory)
        RemoveLeftoverTemporaryFiles(*target_.sweptDirectory);
    // A file system without locks (some network shares) cannot keep two
    // writers apart; the action runs as it did before there were locks.
    if (state == platform::NativeFile::Lock::Failed)
        file_ = platform::NativeFile();
}

} // namespace hl
