// Who still needs a badge, or a zone's badges: the answers over a roster,
// the characters in the order of their names (ignoring case).
#pragma once

#include "roster/BadgeCatalog.h"
#include "roster/Roster.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

// For one badge: the roster rows (indexes) whose list holds its display
// name ignoring case, those whose list lacks it (a character of known
// morality only when that morality can earn it), and those that could not
// be read.
struct BadgeHolders {
    std::string displayName;
    std::vector<size_t> have;
    std::vector<size_t> lack;
    std::vector<size_t> unreadable;
};

// For one zone: per readable roster row the zone's badges it lacks and its
// morality can earn (every one when the morality is not known).
struct ZoneNeeds {
    struct Character {
        size_t row;
        std::vector<ZoneBadge> lacking;
        // The requirements it has to meet in the zone (places/ZoneRequirements.h);
        // none when not counted.
        std::optional<int> requirements;
    };
    std::string zone;
    std::vector<Character> characters;
    std::vector<size_t> unreadable;
};

// The answer for every badge that `name` names (key, display name or one
// alternate name, ignoring case); empty when it names none.
std::vector<BadgeHolders> WhoNeedsBadge(const Roster& roster, const BadgeCatalog& catalog, std::string_view name);
// The answer for the zone that `name` names ignoring case; an empty zone
// when it names none.
ZoneNeeds WhoNeedsZone(const Roster& roster, const BadgeCatalog& catalog, std::string_view name);

// The answers as lines of text.
std::vector<std::string> BadgeHoldersLines(const Roster& roster, const std::vector<BadgeHolders>& answers);
std::vector<std::string> ZoneNeedsLines(const Roster& roster, const ZoneNeeds& answer);

} // namespace hl
