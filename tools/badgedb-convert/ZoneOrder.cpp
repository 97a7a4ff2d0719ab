// Zone names in index order, and the Exploration rows grouped by it.
#include "ZoneOrder.h"

#include <algorithm>

namespace hl::convert {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// -1, 0 or 1 as `a` sorts before, with or after `b`, ignoring ASCII letter case.
int CompareIgnoringCase(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, bytes of 128 and more sort after all ASCII characters, whatever
        // the sign of char.
        const auto x = static_cast<unsigned char>(Lower(a[i]));
        const auto y = static_cast<unsigned char>(Lower(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

std::string_view ZoneSortName(std::string_view zone)
{
    // The size test keeps a bare "The " from becoming an empty sort name.
    if (zone.size() > 4 && CompareIgnoringCase(zone.substr(0, 4), "the ") == 0)
        return zone.substr(4);
    return zone;
}

bool ZoneComesBefore(std::string_view a, std::string_view b)
{
    // "Hollows" and "The Hollows" tie here, so the whole names decide and "Hollows" comes first.
    // Only identical names stay equal, which keeps different zones from mixing in the sort.
    const int order = CompareIgnoringCase(ZoneSortName(a), ZoneSortName(b));
    return order != 0 ? order < 0 : a < b;
}

void GroupExplorationRowsByZone(std::vector<BadgeTableRow>& rows)
{
    std::vector<size_t> places;
    std::vector<BadgeTableRow> exploration;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Type == "Exploration") {
            // Rows are moved out here and their slots refilled below. Exploration rows at 0, 2 and
            // 3 with zones C, A, B end as A, B, C in those same slots.
            places.push_back(i);
            exploration.push_back(std::move(rows[i]));
        }
    std::stable_sort(exploration.begin(), exploration.end(), [](const BadgeTableRow& a, const BadgeTableRow& b) {
        return ZoneComesBefore(a.Description, b.Description);
    });
    for (size_t k = 0; k < places.size(); ++k)
        rows[places[k]] = std::move(exploration[k]);
}

} // namespace hl::convert
