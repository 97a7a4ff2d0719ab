// The file system as the engine uses it: paths are byte strings (UTF-8 on
// Windows), whole files are read and written in one go, and a file that is
// written replaces the old one atomically, so a crash or a full disk never
// leaves half a file behind.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

// The native path separator: a backslash on Windows, a slash elsewhere.
#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
#else
inline constexpr char PathSeparator = '/';
#endif

// Whether `c` ends a directory part of a path on this system.
bool IsPathSeparator(char c);

// `directory` with the native separator appended, unless it is empty or
// already ends in a separator.
std::string WithTrailingSeparator(const std::string& directory);

// Whether the path holds a NUL byte: no file system can hold such a name,
// and the system would take the path for the part before the NUL.
bool HoldsNul(const std::string& path);
// The path in double quotes as error messages show it: a NUL byte appears
// as \0, so that the message is never cut short at it.
std::string QuotedPath(const std::string& path);

std::filesystem::path ToFsPath(const std::string& path);
std::string FromFsPath(const std::filesystem::path& path);

// Whether an existing file (not a directory) is found at `path`. Throws
// EngineError "Unable to open file \"PATH\"" when that cannot be told (no
// access, an I/O error), rather than answer that there is none.
bool FileExists(const std::string& path);
// Whether `path` names an existing directory. An empty text never does.
bool DirectoryExists(const std::string& path);
std::string CurrentDirectory();
// Whether `path` names an existing regular file (a symbolic link is
// followed). Only such files are read: a pipe or a device could block the
// program, or never end.
bool RegularFileExists(const std::string& path);

// Reads the whole file as bytes. Throws EngineError
// "Unable to open file \"PATH\"" when it cannot be read (or is no regular
// file).
std::string ReadWholeFile(const std::string& path);
// The same into `data`, whose memory serves again for file after file.
void ReadWholeFile(const std::string& path, std::string& data);

// Replaces the file at `path` by `content`, so that a reader, a crash or a
// power cut meets either the old or the new file, never a part of one and
// never an empty one: writes a temporary file beside it, sends it to the disk,
// renames it over the old one and sends the directory to the disk.
// A symbolic link is replaced at its target (the link stays); the new file
// keeps the old one's permission bits. A file the user made read-only is
// not replaced. Throws EngineError "Unable to create file \"PATH\"" when that
// fails; the old file is then left as it was and no temporary file remains.
// Only a failing flush of the directory, after the rename, is no failure:
// the new file is in place then, and readers see it. A target that is no
// regular file (a device, a pipe, a directory) is never replaced.
void WriteFileAtomically(const std::string& path, std::string_view content);

// Replaces many files at once, each as WriteFileAtomically does (never torn,
// never empty, the old file or the new one), with the flushes gathered:
// every new file is written beside its target, then all are sent to the
// disk (on Linux by one flush of their file system, elsewhere file by
// file), then each is renamed over its target, then each directory is sent
// to the disk once. Returns, for each file in order, "" when it is in place,
// else the error "Unable to create file \"PATH\"" (the others are written
// all the same; a failed one leaves its old file and no temporary). When
// the function returns, every file reported in place is on the disk.
struct FileToWrite {
    std::string path;
    std::string_view content;
};
std::vector<std::string> WriteFilesAtomically(const std::vector<FileToWrite>& files);

// Whether `name` (a file name without directory) is the name of a temporary
// file that WriteFileAtomically makes: ".hl-PID-N.tmp".
bool IsTemporaryFileName(std::string_view name);
// Removes the temporary files that programs killed in the middle of a write
// left in `directory` (not below it): only files of that exact name pattern,
// and only those older than a minute, since a writer under another lock
// (the settings file's, when it lies in the same directory) may be at work.
// Call it only while holding the directory's writer lock. Failures are
// passed over: the files are only clutter.
void RemoveLeftoverTemporaryFiles(const std::string& directory);
// Removes, whatever their age, the temporary files in `directory` (not below
// it) whose writer is no longer running (the process id in their name names
// none): what a killed writer left. For a directory no writer lock guards
// (an export's target); failures are passed over.
void RemoveTemporaryFilesOfEndedWriters(const std::string& directory);

// Whether `path` names something that is not a regular file (a directory,
// a device, a pipe, a socket; a symbolic link is followed): no file is
// written over such a thing.
bool IsNoRegularFile(const std::string& path);

// Makes the directory `path` with the parents it lacks (nothing when it is
// there). Throws EngineError "Unable to create folder \"PATH\": REASON" when
// it cannot be made: a file of that name in the way, no permission.
void MakeDirectories(const std::string& path);
// Makes `path` the process's current working directory. Throws EngineError
// "Unable to enter folder \"PATH\": REASON" when that fails.
void EnterDirectory(const std::string& path);
// Whether both files are there, of one size and byte for byte the same.
bool SameFileContent(const std::string& a, const std::string& b);
// Whether the existing file `a` was last changed before the existing file `b`.
bool ChangedBefore(const std::string& a, const std::string& b);
// Copies the file `from` over `to` as WriteFileAtomically writes, and gives
// the copy the modification time of `from` (as cp -p does). Throws
// EngineError "Unable to open file ..." or "Unable to create file ...".
void CopyFileAtomically(const std::string& from, const std::string& to);

} // namespace hl
