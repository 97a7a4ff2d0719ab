// A character's build save file, as the game writes it with
// /build_save_file: the first line "NAME: Level N ORIGIN Class_ARCHETYPE",
// then "Character Profile:" with the powers, then "Badges Earned:" and a
// rule line, then one game badge id per line to the end. Lines end in CR LF
// or LF; the file may begin with a UTF-8 byte-order mark.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hl {

struct BuildFile {
    std::string name;                   // the character: the first line before its first ": ", trimmed
    int level = 0;                      // N of the first line
    std::string origin;                 // ORIGIN of the first line
    std::string archetype;              // Class_ARCHETYPE of the first line
    std::vector<std::string> gameIds;   // in file order, trimmed, empty lines left out
};

// The build file at `path`, when the file has a build file's whole shape:
// its first line, "Character Profile:" as the next line that is not empty,
// and a "Badges Earned:" line followed by a rule; nothing otherwise. A file
// that cannot be read is no build file, and so is anything but a regular
// file (a pipe, a device, a directory). A chat log is read no further than
// its first lines.
std::optional<BuildFile> ReadIfBuildFile(const std::string& path);

// Reads the build file at `path`. Throws EngineError "Unable to open file
// \"PATH\"" when it cannot be read or is no regular file, and an error
// saying which part of the shape is missing when it is no build file.
BuildFile ReadBuildFile(const std::string& path);

} // namespace hl
