/*
 * Carries out the file layer with POSIX calls on one descriptor per NativeFile, kept in handle_,
 * where a negative value means no open file. Failures come back as results, not exceptions. For a
 * replacement to survive a power cut, the new file must be written whole and flushed before
 * ReplaceFile renames it, and FlushDirectory must follow the rename.
 */
#include "platform/NativeFile.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>

namespace hl::platform {

ExistingFile LookAtFile(const std::filesystem::path& path)
{
    ExistingFile file;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return file;
    file.exists = true;
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644
    // becomes 0644.
    file.mode = static_cast<unsigned>(st.st_mode & 07777);
    // One write bit for anyone is enough to count as writable: 0644 & 0222 leaves 0200, while 0444
    // & 0222 leaves 0.
    file.readOnly = (st.st_mode & 0222) == 0;
    file.owner = static_cast<long long>(st.st_uid);
    file.group = static_cast<long long>(st.st_gid);
    return file;
}

NativeFile::~NativeFile()
{
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

// The source gives up its descriptor, so just one of the two objects closes it.
NativeFile::NativeFile(NativeFile&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept
{
    if (this != &other) {
        if (handle_ >= 0)
            ::close(static_cast<int>(handle_));
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

bool NativeFile::IsOpen() const { return handle_ >= 0; }

NativeFile::Created NativeFile::CreateNew(const std::filesystem::path& path)
{
    // O_EXCL makes the test for the name and the creation one step, so two processes cannot both
    // create it. The umask narrows 0666 here; TakeOver later sets the exact bits.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? Created::NameTaken : Created::No;
    handle_ = fd;
    return Created::Yes;
}

bool NativeFile::TakeOver(const ExistingFile& old)
{
    if (!old.exists)
        return true;
    const int fd = static_cast<int>(handle_);
    // Only a process that may give files away (root) keeps the owner; for
    // anyone else the new file is theirs, as any file they write.
    if (::fchown(fd, static_cast<uid_t>(old.owner), static_cast<gid_t>(old.group)) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(old.group));
    // This comes after the change of owner, which may clear the set-id bits. It alone decides the
    // result: a refused change of owner or group is accepted.
    return ::fchmod(fd, static_cast<mode_t>(old.mode)) == 0;
}

std::int64_t NativeFile::WriteSome(const char* data, std::size_t size)
{
    // A signal that interrupts the call before any byte is written leads to another try. A short
    // count is returned as it is, so the caller must go on with the rest.
    for (;;) {
        ssize_t n = ::write(static_cast<int>(handle_), data, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

bool NativeFile::Flush()
{
#ifdef __APPLE__
    // On macOS only F_FULLFSYNC reaches the platter.
    if (::fcntl(static_cast<int>(handle_), F_FULLFSYNC) == 0)
        return true;
#endif
    return ::fsync(static_cast<int>(handle_)) == 0;
}

bool NativeFile::FlushFileSystem()
{
#ifdef __linux__
    return ::syncfs(static_cast<int>(handle_)) == 0;
#else
    return Flush();
#endif
}

bool NativeFile::FlushCoversFileSystem()
{
#ifdef __linux__
    return true;
#else
    return false;
#endif
}

bool NativeFile::Close()
{
    const int fd = static_cast<int>(handle_);
    // Forgotten before the close, so that the destructor does not close the same number again,
    // which may by then belong to another file.
    handle_ = -1;
    // After a failing close the descriptor is gone all the same.
    return ::close(fd) == 0;
}

bool NativeFile::OpenLockFile(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A lock file that another user made, or a read-only one, can still be
    // locked through a descriptor that only reads.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    handle_ = fd;
    return true;
}

NativeFile::Lock NativeFile::TryLockExclusive()
{
    for (;;) {
        if (::flock(static_cast<int>(handle_), LOCK_EX | LOCK_NB) == 0)
            return Lock::Taken;
        if (errno == EINTR)
            continue;
        // With LOCK_NB a lock held elsewhere fails at once with EWOULDBLOCK; other errors mean
        // that locking itself did not work.
        return errno == EWOULDBLOCK ? Lock::HeldElsewhere : Lock::Failed;
    }
}

bool NativeFile::OpenForReading(const std::filesystem::path& path)
{
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe. Identify
    // then tells whether it is a regular file.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A failed open leaves the file held before untouched; it is closed below, once the new one is
    // open.
    if (fd < 0)
        return false;
    *this = NativeFile();
    handle_ = fd;
    return true;
}

std::int64_t NativeFile::ReadAt(std::uint64_t offset, char* data, std::size_t size)
{
    for (;;) {
        // pread takes the offset with the call and leaves the descriptor's own position alone, so
        // reads may come in any order.
        ssize_t n = ::pread(static_cast<int>(handle_), data, size, static_cast<off_t>(offset));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

bool NativeFile::Identify(Identity& identity) const
{
    struct stat st {};
    if (::fstat(static_cast<int>(handle_), &st) != 0)
        return false;
    identity.device = static_cast<std::uint64_t>(st.st_dev);
    identity.index = static_cast<std::uint64_t>(st.st_ino);
    identity.size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    identity.regular = S_ISREG(st.st_mode);
    return true;
}

bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // The rename works within one file system; across two it fails, and `to` stays as it was.
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool FlushDirectory(const std::filesystem::path& directory)
{
    // A bare file name has an empty parent path, which stands for the working folder.
    int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool RemoveFile(const std::filesystem::path& path) { return ::unlink(path.c_str()) == 0; }

unsigned long CurrentProcessId() { return static_cast<unsigned long>(::getpid()); }

bool ProcessRunning(unsigned long id)
{
    // kill gives zero and negative ids another meaning (process groups), so 0 and values that
    // would not fit pid_t are turned away first.
    if (id == 0 || id > static_cast<unsigned long>(std::numeric_limits<pid_t>::max()))
        return false;
    // Signal 0 delivers nothing and just checks the target. A refusal such as EPERM still proves
    // that the process exists; ESRCH alone says it does not.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

} // namespace hl::platform
