// A character's badge list file: one entry per line, CR LF after every line,
// the bytes as held. Reading it replaces a badge list's content; writing it
// replaces the file whole and atomically.
#pragma once

#include "text/BadgeList.h"

#include <string>

namespace hl {

// Throws EngineError "Unable to open file \"PATH\"" when it cannot be read.
void ReadBadgeListFile(const std::string& path, BadgeList& list);
// Throws EngineError "Unable to create file \"PATH\"" when it cannot be written.
void WriteBadgeListFile(const std::string& path, const BadgeList& list);

} // namespace hl
