// The orders of the badge page: by any column, and "closest to completion"
// (the missing badges with progress first, the larger share met first).
#pragma once

#include <vector>

namespace hl {

class CharacterBadges;

enum class BadgeColumn { Name, Type, Owned, Came, Released, Progress };

// Sorts `rows` (indexes of badges' rows) by `column`, ascending or not;
// equal ones by name, then by row.
void SortRows(const CharacterBadges& badges, std::vector<int>& rows, BadgeColumn column, bool ascending);

// Sorts `rows` closest to completion first: the missing badges with progress
// by the share met (most first; of equal shares, fewer left to do first),
// then the other missing ones, then the owned ones; each group by name.
void SortClosestToCompletion(const CharacterBadges& badges, std::vector<int>& rows);

} // namespace hl
