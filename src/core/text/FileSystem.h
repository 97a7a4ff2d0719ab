// The file system as the engine uses it: paths are byte strings (UTF-8 on
// Windows), whole files are read and written in one go, and a file that is
// written replaces the old one atomically, so a crash or a full disk never
// leaves half a file behind.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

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

// Replaces the file at `path` by `content`: writes a temporary file beside it,
// checks that every byte reached the system and renames it over the old one,
// so a reader (or a crash) meets either the old or the new file, never a part. Throws EngineError
// "Unable to create file \"PATH\"" when that fails; the old file is then
// left as it was and no temporary file remains.
void WriteFileAtomically(const std::string& path, std::string_view content);

} // namespace hl
