/*
 * Narrows a character's badge rows to those that a filter lets through, as row indexes rather than
 * copies. FilterRows splits the search into folded words once and has Passes test row after row
 * with them; NameMatchesFirst can then reorder such a list of indexes. The indexes point into
 * Rows() of the CharacterBadges they were made from and mean nothing for another one.
 */
#include "badges/BadgeFilter.h"

#include "badges/BadgeBook.h"
#include "badges/CharacterBadges.h"
#include "badges/SearchFold.h"
#include "text/BadgeList.h"

#include <algorithm>

namespace hl {

SearchWords::SearchWords(const std::string& search)
{
    const std::string folded = SearchFold(search);
    size_t start = 0;
    while (start < folded.size()) {
        const size_t blank = folded.find_first_of(" \t", start);
        const size_t end = blank == std::string::npos ? folded.size() : blank;
        // A leading blank or two blanks in a row give end == start and no word: "a  b" has blanks
        // at 1 and 2 and yields just "a" and "b".
        if (end > start)
            words_.push_back(folded.substr(start, end - start));
        start = end + 1;
    }
}

bool SearchWords::FoundIn(const std::string& folded) const
{
    // True when there are no words. Words match as substrings and in any order, so "las" is found
    // in "atlas".
    return std::all_of(words_.begin(), words_.end(),
                       [&](const std::string& word) { return FoldedContains(folded, word); });
}

bool Passes(const CharacterBadges& badges, const SheetRow& row, const BadgeFilter& filter, const SearchWords& words)
{
    if (filter.ownership == Ownership::Owned && !row.owned)
        return false;
    if (filter.ownership == Ownership::Missing && row.owned)
        return false;
    if (!filter.type.empty() && row.type != filter.type)
        return false;
    if (row.book < 0) {
        // A list entry the database does not know: no zone, no release date.
        return filter.zone.empty() && filter.since.empty() && (words.Empty() || words.FoundIn(SearchFold(row.entry)));
    }
    const BookBadge& badge = badges.Book()[static_cast<size_t>(row.book)];
    if (filter.canEarn && !row.earnable)
        return false;
    // Comparing text compares dates here because the year comes first: "2019-04-30" <
    // "2020-01-01". A badge without a release date fails as soon as `since` is set.
    if (!filter.since.empty() && (badge.released.empty() || badge.released < filter.since))
        return false;
    if (!filter.zone.empty()) {
        const std::string zone = FoldCase(filter.zone);
        if (std::none_of(badge.zones.begin(), badge.zones.end(),
                         [&](const std::string& z) { return FoldCase(z) == zone; }))
            return false;
    }
    // searchText is matched as it stands, so it must already be in SearchFold form.
    return words.Empty() || words.FoundIn(badge.searchText);
}

void NameMatchesFirst(const CharacterBadges& badges, std::vector<int>& rows, const std::string& search)
{
    const SearchWords words(search);
    if (words.Empty())
        return;
    std::stable_partition(rows.begin(), rows.end(), [&](int row) {
        return words.FoundIn(SearchFold(badges.Rows()[static_cast<size_t>(row)].name));
    });
}

std::vector<int> FilterRows(const CharacterBadges& badges, const BadgeFilter& filter)
{
    const SearchWords words(filter.search);
    std::vector<int> shown;
    const auto& rows = badges.Rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (Passes(badges, rows[i], filter, words))
            shown.push_back(static_cast<int>(i));
    return shown;
}

} // namespace hl
