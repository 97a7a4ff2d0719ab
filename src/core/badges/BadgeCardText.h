// A badge's card as lines of text (the command line's `badge`): its names
// and who sees each, type, texts, how to earn it with each requirement met
// or not for the character, its places with map numbers and the
// /thumbtack command, settitle ids, wiki links, release date, and which
// other characters have it or need it.
#pragma once

#include "badges/BookFormat.h"

#include <string>
#include <vector>

namespace hl {

class BadgeBook;
class CharacterBadges;

// Another character's stand with a badge.
struct OtherCharacter {
    std::string name;
    bool owns = false;
};

// The card of the badge at `book` index; `badges` (may be null) is the
// character the card is for.
std::vector<std::string> BadgeCardLines(const BadgeBook& book, int index, const CharacterBadges* badges,
                                        const std::vector<OtherCharacter>& others);

} // namespace hl
