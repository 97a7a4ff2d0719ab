// What the badge page reads of one character: its badge list, its journal
// events, and what is known of it (the names it sees, what it can earn,
// when it was last played).
#pragma once

#include "badgedb/VariantContext.h"
#include "journal/JournalEvent.h"

#include <string>
#include <vector>

namespace hl {

struct CharacterRecord {
    std::vector<std::string> entries;   // the list's entries (none when there is no list yet)
    std::vector<JournalEvent> events;
    VariantContext who;
    std::string lastSeen;               // "YYYY-MM-DD HH:MM:SS", "" when not known
};

// Reads the list at `listPath` (EngineError when it exists and cannot be
// read) and what the journal of `outputDirectory` knows of it (nothing when
// there is no journal or it cannot be read: the list is the record).
CharacterRecord ReadCharacterRecord(const std::string& outputDirectory, const std::string& listPath);

} // namespace hl
