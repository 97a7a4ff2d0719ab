// The operating system's side of the file layer: creating, writing, flushing
// and locking one file, replacing a file by another and flushing a directory.
// One header for every system; NativeFilePosix.cpp and NativeFileWindows.cpp
// carry it out, the build picks the one for the system. Paths arrive as
// std::filesystem paths, already in the system's own form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace hl::platform {

// What the system says about an existing file at a path (links followed).
struct ExistingFile {
    bool exists = false;
    // The user took every right to write it away (no write bit at all on
    // POSIX, the read-only attribute on Windows).
    bool readOnly = false;
    // POSIX: the permission bits, owner and group, given to the file that
    // replaces it. Unused on Windows.
    unsigned mode = 0;
    long long owner = -1;
    long long group = -1;
};
ExistingFile LookAtFile(const std::filesystem::path& path);

// An open file, closed when it goes.
class NativeFile {
public:
    NativeFile() = default;
    ~NativeFile();
    NativeFile(NativeFile&& other) noexcept;
    NativeFile& operator=(NativeFile&& other) noexcept;
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;

    enum class Created { Yes, NameTaken, No };
    // Creates the file `path`, which must not exist yet, for writing.
    Created CreateNew(const std::filesystem::path& path);
    // Gives the new file the permission bits (and, where allowed, the owner)
    // of the file it will replace. Always succeeds on Windows.
    bool TakeOver(const ExistingFile& old);
    // Writes some of the bytes: how many, or -1 on a failure.
    std::int64_t WriteSome(const char* data, std::size_t size);
    // Sends what was written to the disk (fsync, FlushFileBuffers).
    bool Flush();
    // Sends what was written to every file of this file's file system to
    // the disk in one call, where the system has one (syncfs on Linux, which
    // also reports the failed writes of any of them); else the same as
    // Flush. FlushCoversFileSystem tells which.
    bool FlushFileSystem();
    static bool FlushCoversFileSystem();
    // Closes the file: false when the system reports a failure.
    bool Close();

    // Opens (creating it when missing, never truncating it) a lock file.
    bool OpenLockFile(const std::filesystem::path& path);
    enum class Lock { Taken, HeldElsewhere, Failed };
    // Tries to take the exclusive lock on the whole file without waiting
    // (flock on POSIX, LockFileEx on Windows). The system frees it when the
    // file is closed, also when the process dies.
    Lock TryLockExclusive();

    bool IsOpen() const;

    // Opens an existing file for reading only, shared with the program that
    // writes it, renames it or deletes it meanwhile (the game and its log).
    bool OpenForReading(const std::filesystem::path& path);
    // Reads up to `size` bytes at `offset`: how many (0 at the end of the
    // file), or -1 on a failure.
    std::int64_t ReadAt(std::uint64_t offset, char* data, std::size_t size);

    // Which file is open, as the system tells files apart (the device and
    // inode on POSIX, the volume serial number and file index on Windows),
    // and its size now. Two names of one file give the same identity; a file
    // moved over another keeps its own.
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t index = 0;
        std::uint64_t size = 0;
        bool regular = false;   // a regular file (not a pipe, device or directory)
        bool SameFile(const Identity& other) const { return device == other.device && index == other.index; }
    };
    // False when the system cannot tell.
    bool Identify(Identity& identity) const;

private:
    std::intptr_t handle_ = -1;   // a descriptor, or a HANDLE
};

// Renames `from` over `to` in one step, replacing `to` (rename on POSIX;
// MoveFileExW with write-through on Windows, which flushes the move itself).
bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Sends the directory's entries to the disk, so that a rename in it survives
// a power cut (fsync of the directory on POSIX; nothing is needed on Windows).
bool FlushDirectory(const std::filesystem::path& directory);
// Removes a file; false when it could not.
bool RemoveFile(const std::filesystem::path& path);
// This process's id.
unsigned long CurrentProcessId();
// Whether a process of id `id` runs (on this machine, as far as the system
// lets this process tell: when in doubt, it does).
bool ProcessRunning(unsigned long id);

} // namespace hl::platform
