// Which of a badge's names a character sees, from what is known of it.
#pragma once

#include "badgedb/VariantContext.h"

#include <string>
#include <vector>

namespace hl {

// One name of a badge as the badge table holds it, with whom it is shown to.
struct BadgeNameVariant {
    std::string name;        // the name as the game prints it (column Badge)
    std::string alignment;   // "hero", "villain", "praetorian", joined by "/"; "" for every alignment
    std::string sex;         // "M", "F", joined by "/"; "" for both
};

// The alignment whose badge names the character sees: "hero" for hero and
// vigilante, "villain" for villain and rogue, "praetorian" for resistance
// and loyalist and for every character of Praetorian origin; empty when
// neither morality nor origin tells.
std::string NameAlignmentOf(const VariantContext& context);

// The name of `names` (a badge's rows) that a character with `context` sees:
// the most specific name shown to its alignment (NameAlignmentOf) and sex,
// a name for one alignment before a name for one sex before a name for all.
// A sex not known matches only the names shown to both. When no name is
// shown to the character, the badge's default name: the least specific, a
// hero's before a villain's before a Praetorian's, a man's before a woman's.
// An empty string for a badge without names.
const std::string& NameSeenBy(const std::vector<BadgeNameVariant>& names, const VariantContext& context);

} // namespace hl
