// Which rows of a character's badges the page and the command line show:
// by type, zone, owned or missing, what the character can earn, release
// date, and a search in every name and text of a badge.
#pragma once

#include <string>
#include <vector>

namespace hl {

class CharacterBadges;
struct SheetRow;

enum class Ownership { All, Owned, Missing };

struct BadgeFilter {
    std::string type;      // "" for every type; "unknown" for the entries the database does not know
    std::string zone;      // "" for every zone; compared ignoring case
    Ownership ownership = Ownership::All;
    bool canEarn = false;  // only what the character's morality can earn
    std::string since;     // "YYYY-MM-DD": only badges released on that day or later; "" for all
    std::string search;    // words that must all be found (case and accents ignored); "" for all
};

// The filter's search as folded words, made once per search text.
class SearchWords {
public:
    explicit SearchWords(const std::string& search);
    bool Empty() const { return words_.empty(); }
    // Whether every word is in `folded` (a SearchFold result).
    bool FoundIn(const std::string& folded) const;

private:
    std::vector<std::string> words_;
};

// Whether `row` of `badges` passes `filter` (its search already split into `words`).
bool Passes(const CharacterBadges& badges, const SheetRow& row, const BadgeFilter& filter, const SearchWords& words);

// Moves the rows whose seen name holds every word of `search` before the
// others, each part in its order (a search for "atlas" puts the badges
// named so before those that only mention it).
void NameMatchesFirst(const CharacterBadges& badges, std::vector<int>& rows, const std::string& search);

// The indexes of the rows of `badges` that pass `filter`, in row order.
std::vector<int> FilterRows(const CharacterBadges& badges, const BadgeFilter& filter);

} // namespace hl
