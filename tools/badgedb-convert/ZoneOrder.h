// The order of zones in the badge table: alphabetical, as in an index, with a
// leading "The " left out of the comparison ("The Hollows" stands among the
// H's). The Exploration listing shows its zones in the table's row order, so
// the Exploration rows are written grouped by zone in this order.
#pragma once

#include "BundleConversion.h"

#include <string_view>
#include <vector>

namespace hl::convert {

// The part of a zone name that its place in the order goes by: the name
// without a leading "The " (any letter case).
std::string_view ZoneSortName(std::string_view zone);

// True when zone `a` comes before zone `b`: their sort names compared
// without regard to ASCII letter case, then the whole names byte by byte.
bool ZoneComesBefore(std::string_view a, std::string_view b);

// Puts the Exploration rows, in the places that Exploration rows hold among
// all rows, in zone order (their Description); rows of one zone keep their
// order, and rows of other types stay where they are.
void GroupExplorationRowsByZone(std::vector<BadgeTableRow>& rows);

} // namespace hl::convert
