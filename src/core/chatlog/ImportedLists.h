// The badge list files that the imports read and write. A character who
// logs in many times in a chat log, or in the many chat logs of a scan, would
// otherwise have the same file re-read and re-sorted, and rewritten
// unchanged, at every login: this keeps each file's last known bytes with its
// sorted list, reuses the list while the file still holds exactly those bytes,
// and skips a write that would put back the very bytes the file holds.
#pragma once

#include "text/BadgeList.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace hl {

class ImportedLists {
public:
    // The list of the file at `path` as the file holds it now (read and
    // sorted with the badge list rule); empty when there is no file and
    // `mustExist` is false. Throws "Unable to open file" like any read. The
    // list stays owned here and valid until this object goes.
    BadgeList& Load(const std::string& path, bool mustExist = true);

    // Writes `list` (one of the lists Load returned) to `path`. Throws
    // "Unable to create file" when it cannot be written.
    void Save(const std::string& path, BadgeList& list);

private:
    struct Known {
        std::optional<std::string> bytes;   // the file's content when last read or written
        BadgeList list;
    };
    std::unordered_map<std::string, Known> known_;
};

} // namespace hl
