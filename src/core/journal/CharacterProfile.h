// What is known of a character beyond its badges, as the player or a
// tracker file tells it: its morality, the world it was made in, its sex
// and its server, kept in the journal's character store.
#pragma once

#include "journal/Journal.h"
#include "journal/JournalCharacters.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace hl {

class LockWaitNotice;

inline constexpr std::array<const char*, 6> Moralities{"hero", "vigilante", "villain", "rogue", "resistance",
                                                       "loyalist"};
inline constexpr std::array<const char*, 2> Worlds{"primal", "praetorian"};
// The servers the badge data package names.
inline constexpr std::array<const char*, 6> Servers{"Everlasting", "Excelsior", "Indomitable",
                                                    "Reunion",     "Torchbearer", "Victory"};

// A value as the store keeps it (a morality and a world in lower case, a
// sex as "M" or "F", a server as the package writes it), from a text that
// names one with letter case ignored; nothing when it names none.
std::optional<std::string> MoralityWord(std::string_view text);
std::optional<std::string> WorldWord(std::string_view text);
std::optional<std::string> SexLetter(std::string_view text);
std::optional<std::string> ServerName(std::string_view text);

// What the journal knows of `character`.
CharacterProfile ProfileOf(const JournalCharacter& character);

// What the journal of `outputDirectory` knows of the character whose list
// is at `listPath` (nothing known when it knows none, or has no journal).
CharacterProfile ProfileOfList(const std::string& outputDirectory, const std::string& listPath);

// Writes the known (non-empty) parts of `profile` for the character whose
// list is at `listPath` into the journal of `outputDirectory`, under the
// writer lock of the lists; what it leaves empty stays as it was (with
// ProfileParts::Every, is cleared). Throws EngineError when the journal
// cannot be written.
void SaveCharacterProfile(const std::string& outputDirectory, const std::string& listPath,
                          const CharacterProfile& profile, LockWaitNotice* notice,
                          Journal::ProfileParts parts = Journal::ProfileParts::Known);

} // namespace hl
