/*
 * Counts the badges and unknown ids an import meets and turns the counts into one line of text.
 */
#include "lists/ImportTally.h"

namespace hl {

void ImportTally::Badge(std::string_view character, bool added)
{
    if (!added) {
        ++alreadyListed_;
        return;
    }
    ++newBadges_;
    // The set holds a name once, so 12 new badges spread over 3 names give 3 characters; a name
    // whose badges were all listed already never gets in.
    characters_.emplace(character);
}

std::string CountOf(size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string ImportTally::Summary(std::string_view action) const
{
    std::string line = std::string(action) + ": ";
    if (newBadges_ == 0)
        line += "no new badges";
    else
        line += CountOf(newBadges_, "new badge", "new badges") + " for "
                + CountOf(characters_.size(), "character", "characters");
    line += "; " + std::to_string(alreadyListed_) + " already listed";
    if (unknown_ > 0)
        line += "; " + CountOf(unknown_, "unknown id", "unknown ids");
    if (journalNotWritten_)
        line += "; journal not written";
    return line;
}

} // namespace hl
