// The one place that tells what kind of file the player chose for "Parse
// Chatfile" (or `parse`): by its content, never by its name. Each format
// says whether a file is of its kind; anything no format claims is read as a
// chat log. A gzip file is told by what it unpacks to (a gzipped chat log,
// build file or export is read as that kind). A tracker export is told by
// its first bytes: "{" (or "[", JSON that is then refused as no export) after
// white space or a byte-order mark, or "BADGER|"; a gzip stream broken at
// once goes to the tracker import too, which says why it is refused.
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
    // A gzip file that is no tracker export: its kind (ChatLog here) is told
    // again once it is unpacked (UnpackGzipFile).
    bool gzipped = false;
};

ChosenFile IdentifyFile(const std::string& path);

} // namespace hl
