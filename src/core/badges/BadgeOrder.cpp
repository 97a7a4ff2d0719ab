/*
 * Sorts lists of row indexes, leaving the rows themselves where they are. Both sorts first build a
 * name key for each listed row, then compare rows through their indexes. SortRows asks Compare
 * about the chosen column and falls back to the name key; SortClosestToCompletion puts rows into
 * groups before it looks at shares. Both end with the row index as the last tie-break, so the
 * result does not depend on the order the list came in.
 */
#include "badges/BadgeOrder.h"

#include "badges/BadgeBook.h"
#include "badges/CharacterBadges.h"
#include "text/BadgeList.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace hl {

namespace {

const std::string& Released(const CharacterBadges& badges, const SheetRow& row)
{
    // Static because the function returns a reference, which must outlive the call. The empty text
    // sorts rows outside the book before any dated badge when ascending.
    static const std::string none;
    return row.book < 0 ? none : badges.Book()[static_cast<size_t>(row.book)].released;
}

// -1, 0 or 1 as `row` a goes before, with or after b in `column`.
int Compare(const CharacterBadges& badges, const SheetRow& a, const SheetRow& b, BadgeColumn column)
{
    const auto three = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (column) {
    // A tie on purpose: SortRows then decides by its name keys.
    case BadgeColumn::Name: return 0;
    case BadgeColumn::Type: return three(a.type, b.type);
    case BadgeColumn::Owned: return three(a.owned, b.owned);
    // The whole time is preferred to the day in `came`, so two badges of one day keep their order.
    // Rows with neither come first, then times, then words, as digits sort before letters.
    case BadgeColumn::Came: return three(a.when.empty() ? a.came : a.when, b.when.empty() ? b.came : b.when);
    case BadgeColumn::Released: return three(Released(badges, a), Released(badges, b));
    case BadgeColumn::Progress: {
        // By share met; rows without progress first.
        const long long left = static_cast<long long>(a.met) * (b.of ? b.of : 1);
        // Shares are compared by cross-multiplying, without division: 3 of 4 against 5 of 8 gives
        // 3*8 = 24 and 5*4 = 20, so the first is larger. The wider type keeps the products from
        // overflowing.
        const long long right = static_cast<long long>(b.met) * (a.of ? a.of : 1);
        if ((a.of == 0) != (b.of == 0))
            return a.of == 0 ? -1 : 1;
        return three(left, right);
    }
    }
    return 0;
}

} // namespace

void SortRows(const CharacterBadges& badges, std::vector<int>& rows, BadgeColumn column, bool ascending)
{
    const auto& all = badges.Rows();
    // Indexed by row, not by position in `rows`, so it needs a slot for every row even when few
    // are listed. The keys are made once here rather than in each comparison.
    std::vector<std::string> names(all.size());
    for (int row : rows)
        names[static_cast<size_t>(row)] = BadgeCompareKey(all[static_cast<size_t>(row)].name);
    std::sort(rows.begin(), rows.end(), [&](int x, int y) {
        const SheetRow& a = all[static_cast<size_t>(x)];
        const SheetRow& b = all[static_cast<size_t>(y)];
        int order = Compare(badges, a, b, column);
        if (order == 0)
            order = names[static_cast<size_t>(x)] < names[static_cast<size_t>(y)]   ? -1
                    : names[static_cast<size_t>(y)] < names[static_cast<size_t>(x)] ? 1
                                                                                    : (x < y ? -1 : (y < x ? 1 : 0));
        // Descending asks for order > 0 rather than "not less", since std::sort needs a strict
        // order in which no row goes before itself. The tie-breaks are reversed with it.
        return ascending ? order < 0 : order > 0;
    });
}

void SortClosestToCompletion(const CharacterBadges& badges, std::vector<int>& rows)
{
    const auto& all = badges.Rows();
    std::vector<std::string> names(all.size());
    for (int row : rows)
        names[static_cast<size_t>(row)] = BadgeCompareKey(all[static_cast<size_t>(row)].name);
    // Smaller groups come first: missing with progress 0, missing without progress 1, owned 2.
    const auto group = [](const SheetRow& r) { return r.owned ? 2 : (r.of > 0 ? 0 : 1); };
    std::sort(rows.begin(), rows.end(), [&](int x, int y) {
        const SheetRow& a = all[static_cast<size_t>(x)];
        const SheetRow& b = all[static_cast<size_t>(y)];
        if (group(a) != group(b))
            return group(a) < group(b);
        if (group(a) == 0) {
            const long long left = static_cast<long long>(a.met) * b.of;
            const long long right = static_cast<long long>(b.met) * a.of;
            if (left != right)
                return left > right;
            // Equal shares can leave different amounts to do: 1 of 2 and 2 of 4 both give 4 above,
            // but 1 is left against 2, so the first goes ahead.
            if (a.of - a.met != b.of - b.met)
                return a.of - a.met < b.of - b.met;
        }
        return std::tie(names[static_cast<size_t>(x)], x) < std::tie(names[static_cast<size_t>(y)], y);
    });
}

} // namespace hl
