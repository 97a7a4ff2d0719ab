/*
 * Gathers what is stored about one character into a plain record, from its list file, the table of
 * journal characters and the journal's events. The last two are matched by the name
 * JournalListFile makes from the list path, not by the path itself.
 */
#include "badges/CharacterRecord.h"

#include "host/EngineError.h"
#include "journal/Journal.h"
#include "journal/JournalCharacters.h"
#include "text/BadgeList.h"
#include "text/BadgeListFile.h"
#include "text/FileSystem.h"

namespace hl {

CharacterRecord ReadCharacterRecord(const std::string& outputDirectory, const std::string& listPath)
{
    CharacterRecord record;
    if (FileExists(listPath)) {
        BadgeList list;
        ReadBadgeListFile(listPath, list);
        record.entries = list.Entries();
    }
    const std::string listFile = JournalListFile(outputDirectory, listPath);
    // No break: if several characters carry this list file, the last one read wins. Without a
    // match, `who` and `lastSeen` keep their defaults.
    for (const JournalCharacter& c : ReadJournalCharacters(outputDirectory))
        if (c.listFile == listFile) {
            record.who = {c.morality, c.world, c.sex};
            record.lastSeen = c.lastSeen;
        }
    if (FileExists(JournalPath(outputDirectory))) {
        try {
            Journal journal(outputDirectory, Journal::Access::Read);
            // No order is asked for, so users of the events must not rely on one.
            record.events = journal.Events(listFile, Journal::Order::None);
        } catch (const EngineError&) {
            // A journal that cannot be read tells nothing; the list stands.
        }
    }
    return record;
}

} // namespace hl
