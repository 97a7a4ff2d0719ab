/*
 * Carries out the file layer with Win32 calls on one HANDLE per NativeFile, kept as an integer in
 * handle_ so that the header needs no <windows.h>. Sharing modes decide what others may do
 * meanwhile: a new file is closed to everyone, a lock file can be opened by others, and a file
 * opened for reading may be written, renamed or deleted. A new file must be closed before
 * ReplaceFile can move it.
 */
#include "platform/NativeFile.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// <windows.h> names ReplaceFileW ReplaceFile: this file defines the
// platform layer's own ReplaceFile.
#undef ReplaceFile

#include <algorithm>
#include <limits>

namespace hl::platform {

namespace {

HANDLE AsHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }
std::intptr_t FromHandle(HANDLE h) { return reinterpret_cast<std::intptr_t>(h); }
// INVALID_HANDLE_VALUE in the integer form of handle_; the moves and Close store it to mark an
// object that owns nothing.
const std::intptr_t NoHandle = FromHandle(INVALID_HANDLE_VALUE);

} // namespace

ExistingFile LookAtFile(const std::filesystem::path& path)
{
    ExistingFile file;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    // A directory is reported like a missing file, so `exists` means something that is not a
    // directory.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return file;
    file.exists = true;
    file.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return file;
}

NativeFile::~NativeFile()
{
    if (IsOpen())
        ::CloseHandle(AsHandle(handle_));
}

// The source is left without a handle, so its destructor closes nothing.
NativeFile::NativeFile(NativeFile&& other) noexcept : handle_(other.handle_) { other.handle_ = NoHandle; }

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept
{
    if (this != &other) {
        if (IsOpen())
            ::CloseHandle(AsHandle(handle_));
        handle_ = other.handle_;
        other.handle_ = NoHandle;
    }
    return *this;
}

// Accepts both spellings of "no file": the header's initial -1 and the converted invalid handle.
bool NativeFile::IsOpen() const { return handle_ != NoHandle && handle_ != -1; }

NativeFile::Created NativeFile::CreateNew(const std::filesystem::path& path)
{
    // Share mode 0 keeps every other open out until this handle is closed. CREATE_NEW fails when
    // the name exists, which makes test and creation one step.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_EXISTS ? Created::NameTaken : Created::No;
    handle_ = FromHandle(h);
    return Created::Yes;
}

bool NativeFile::TakeOver(const ExistingFile&) { return true; }

std::int64_t NativeFile::WriteSome(const char* data, std::size_t size)
{
    // WriteFile counts in 32 bits, so one call takes at most 2147483647 bytes. Of 3221225472 bytes
    // the first call offers that many, and the remaining 1073741825 are left for the caller's next
    // call.
    const DWORD chunk = size > std::numeric_limits<DWORD>::max() / 2 ? std::numeric_limits<DWORD>::max() / 2
                                                                      : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!::WriteFile(AsHandle(handle_), data, chunk, &written, nullptr))
        return -1;
    return static_cast<std::int64_t>(written);
}

bool NativeFile::Flush() { return ::FlushFileBuffers(AsHandle(handle_)) != 0; }

bool NativeFile::FlushFileSystem() { return Flush(); }

bool NativeFile::FlushCoversFileSystem() { return false; }

bool NativeFile::Close()
{
    HANDLE h = AsHandle(handle_);
    // Cleared first, so that the destructor does not close the handle a second time, even when the
    // close below fails.
    handle_ = NoHandle;
    return ::CloseHandle(h) != 0;
}

bool NativeFile::OpenLockFile(const std::filesystem::path& path)
{
    // Shared for reading and writing, so that other programs can open it to
    // wait for the lock; never deleted, so no delete sharing is needed.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // When writing is refused, as for a file with the read-only attribute, a handle that only
    // reads will do, since LockFileEx accepts either right. This second try does not create the
    // file.
    if (h == INVALID_HANDLE_VALUE)
        h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    handle_ = FromHandle(h);
    return true;
}

NativeFile::Lock NativeFile::TryLockExclusive()
{
    OVERLAPPED at{};
    // The zeroed OVERLAPPED starts the range at offset 0, and the two MAXDWORD halves give it the
    // greatest length. A range may reach past the end of the file, so an empty lock file can be
    // locked too.
    if (::LockFileEx(AsHandle(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                     &at))
        return Lock::Taken;
    // LOCKFILE_FAIL_IMMEDIATELY turns a lock held elsewhere into this error instead of a wait.
    return ::GetLastError() == ERROR_LOCK_VIOLATION ? Lock::HeldElsewhere : Lock::Failed;
}

bool NativeFile::OpenForReading(const std::filesystem::path& path)
{
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // On failure the file held before stays open; it is closed below, after the new open has
    // succeeded.
    if (h == INVALID_HANDLE_VALUE)
        return false;
    *this = NativeFile();
    handle_ = FromHandle(h);
    return true;
}

std::int64_t NativeFile::ReadAt(std::uint64_t offset, char* data, std::size_t size)
{
    OVERLAPPED at{};
    // The 64-bit offset travels in two halves: 5368709120 (5 GiB) gives OffsetHigh 1 and Offset
    // 1073741824.
    at.Offset = static_cast<DWORD>(offset & 0xffffffffu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max() / 2));
    // A read that starts at or past the end fails with ERROR_HANDLE_EOF when an offset is passed
    // this way; it becomes 0, the same answer as on POSIX.
    if (!::ReadFile(AsHandle(handle_), data, want, &got, &at))
        return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return static_cast<std::int64_t>(got);
}

bool NativeFile::Identify(Identity& identity) const
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(AsHandle(handle_), &info))
        return false;
    identity.device = info.dwVolumeSerialNumber;
    // The high half is widened before the shift, which would otherwise overflow 32 bits: high 1
    // and low 5 give 4294967301.
    identity.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    identity.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // The attribute rules out directories, the handle's type rules out pipes and consoles.
    identity.regular = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0
                       && ::GetFileType(AsHandle(handle_)) == FILE_TYPE_DISK;
    return true;
}

bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy,
    // which would not be one step.
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Windows has no flush of a directory: MOVEFILE_WRITE_THROUGH above makes the
// replace return only once the rename is on the disk.
bool FlushDirectory(const std::filesystem::path&) { return true; }

bool RemoveFile(const std::filesystem::path& path) { return ::DeleteFileW(path.c_str()) != 0; }

unsigned long CurrentProcessId() { return static_cast<unsigned long>(::GetCurrentProcessId()); }

bool ProcessRunning(unsigned long id)
{
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (!process)
        return ::GetLastError() != ERROR_INVALID_PARAMETER;   // no such process; else no right to look
    DWORD code = 0;
    // A process that has ended can still be opened while someone holds a handle to it, so the exit
    // code is asked as well.
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

} // namespace hl::platform
