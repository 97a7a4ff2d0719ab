// What an import did, counted while it runs, for the one line that sums it
// up: the badges new to a character's list (and how many characters got
// any), the badges a list held already, and the ids the badge database does
// not know. Every import counts into one the same way: Parse Chatfile, the
// scan (over all its files), a build save file, and any import to come.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace hl {

class ImportTally {
public:
    // A badge given to `character`'s list; `added` tells whether the list
    // lacked it (otherwise it was listed already).
    void Badge(std::string_view character, bool added);
    // An id (a badge key, a game badge id) the badge database does not know.
    void UnknownId() { ++unknown_; }
    // The journal beside the lists could not be written (the lists were).
    void JournalNotWritten() { journalNotWritten_ = true; }

    size_t NewBadges() const { return newBadges_; }
    size_t AlreadyListed() const { return alreadyListed_; }
    size_t Unknown() const { return unknown_; }
    // The characters that got at least one new badge.
    size_t Characters() const { return characters_.size(); }

    // "<action>: 12 new badges for 3 characters; 40 already listed; 1
    // unknown id", or "<action>: no new badges; …"; the unknown ids only
    // when there are some; "; journal not written" when it was not.
    std::string Summary(std::string_view action) const;

private:
    size_t newBadges_ = 0;
    size_t alreadyListed_ = 0;
    size_t unknown_ = 0;
    bool journalNotWritten_ = false;
    std::set<std::string> characters_;
};

// "1 thing" or "N things".
std::string CountOf(size_t count, std::string_view one, std::string_view many);

} // namespace hl
