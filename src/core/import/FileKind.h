// The one place that tells what kind of file the player chose for "Parse
// Chatfile" (or `parse`): by its content, never by its name. Each format
// says whether a file is of its kind; anything no format claims is read as a
// chat log. A tracker export is told by its first bytes: the gzip magic, "{"
// after white space or a byte-order mark, or "BADGER|".
#pragma once

#include "savedbuild/BuildFile.h"

#include <optional>
#include <string>

namespace hl {

enum class FileKind {
    ChatLog,     // the game's chat log, or any file no other format claims
    BuildFile,   // a character's build save file (/build_save_file)
    TrackerExport,   // a character export of the web tracker Badger (JSON, gzip, or a BADGER line)
};

// A chosen file with its kind, and what telling the kind has already read
// of it (so the file is read once).
struct ChosenFile {
    std::string path;
    FileKind kind = FileKind::ChatLog;
    std::optional<BuildFile> build;   // set when kind is BuildFile
};

ChosenFile IdentifyFile(const std::string& path);

} // namespace hl
