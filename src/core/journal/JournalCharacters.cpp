/*
 * Opens the journal for reading only as long as it takes to copy its characters out, and turns a
 * standard exception on the way into an empty list.
 */
#include "journal/JournalCharacters.h"

#include "journal/Journal.h"
#include "text/FileSystem.h"

#include <exception>

namespace hl {

std::vector<JournalCharacter> ReadJournalCharacters(const std::string& outputDirectory)
{
    if (outputDirectory.empty() || !FileExists(JournalPath(outputDirectory)))
        return {};
    try {
        Journal journal(outputDirectory, Journal::Access::Read);
        return journal.Characters();
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace hl
