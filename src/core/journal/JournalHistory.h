// The journal read back as a history: one row per event, sorted by time,
// undated rows last, with each badge's type from the badge database.
#pragma once

#include "journal/JournalCharacters.h"
#include "journal/JournalEvent.h"
#include "text/Csv.h"

#include <optional>
#include <string>
#include <vector>

namespace hl {

class BadgeDatabase;

struct HistoryRow {
    std::string character;   // the printed name, else the list file's name without ".txt"
    std::string date;        // "YYYY-MM-DD HH:MM:SS", "" when not known
    std::string badge;
    std::string type;        // as the badge database gives the entry's type, "" when it does not know it
    std::string how;
};

// The name a character is shown by: its printed name, else its list file's
// name without ".txt".
std::string ShownName(const JournalCharacter& character);

// The list file of the character `name` names: a list file's name with or
// without ".txt", or a printed name, letter case ignored; nothing when the
// journal knows no such character.
std::optional<std::string> FindJournalCharacter(const std::vector<JournalCharacter>& characters,
                                                const std::string& name);

// The history of the journal of `outputDirectory`: of one character (its
// list file), or of all. No journal: no rows. Throws EngineError when the
// journal or the badge database cannot be read.
std::vector<HistoryRow> ReadHistory(BadgeDatabase& data, const std::string& outputDirectory,
                                    const std::optional<std::string>& listFile = std::nullopt);

// The rows with the header Character,Date,Badge,Type,How.
CsvTable HistoryTable(const std::vector<HistoryRow>& rows);

} // namespace hl
