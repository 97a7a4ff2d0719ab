/*
 * Brings profile words to their stored spelling and moves profiles in and out of the journal.
 * Loading and saving both turn the list's path into a key with JournalListFile, so they meet at
 * the same character.
 */
#include "journal/CharacterProfile.h"

#include "journal/Journal.h"
#include "text/BadgeList.h"
#include "text/WriterLock.h"

namespace hl {

namespace {

// Returns the list's spelling, not the caller's: "VILLAIN" gives "villain", "m" gives "M". The
// whole text must match, so "vill" gives nothing.
template <size_t N>
std::optional<std::string> OneOf(const std::array<const char*, N>& words, std::string_view text)
{
    const std::string folded = FoldCase(text);
    for (const char* word : words)
        if (FoldCase(word) == folded)
            return std::string(word);
    return std::nullopt;
}

} // namespace

std::optional<std::string> MoralityWord(std::string_view text) { return OneOf(Moralities, text); }
std::optional<std::string> WorldWord(std::string_view text) { return OneOf(Worlds, text); }
std::optional<std::string> SexLetter(std::string_view text)
{
    static constexpr std::array<const char*, 2> letters{"M", "F"};
    return OneOf(letters, text);
}
std::optional<std::string> ServerName(std::string_view text) { return OneOf(Servers, text); }

CharacterProfile ProfileOf(const JournalCharacter& character)
{
    // Filled by position, so this order must follow the fields of CharacterProfile.
    return {character.morality, character.world, character.sex, character.server};
}

CharacterProfile ProfileOfList(const std::string& outputDirectory, const std::string& listPath)
{
    const std::string listFile = JournalListFile(outputDirectory, listPath);
    for (const JournalCharacter& c : ReadJournalCharacters(outputDirectory))
        if (c.listFile == listFile)
            return ProfileOf(c);
    return {};
}

void SaveCharacterProfile(const std::string& outputDirectory, const std::string& listPath,
                          const CharacterProfile& profile, LockWaitNotice* notice, Journal::ProfileParts parts)
{
    // Taken before the journal opens, since opening for writing may already create or upgrade the
    // schema; being declared first, it is released after the journal closes.
    WriterLock lock(WriterLock::ForOutputDirectory(outputDirectory), notice);
    Journal journal(outputDirectory, Journal::Access::Write);
    journal.Begin();
    try {
        journal.NoteProfile(JournalListFile(outputDirectory, listPath), profile, parts);
        journal.Commit();
    } catch (...) {
        // In a new journal this also undoes the schema, which shares the batch's transaction.
        journal.Rollback();
        throw;
    }
}

} // namespace hl
