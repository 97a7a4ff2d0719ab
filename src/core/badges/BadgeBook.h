// Every badge of the badge database as the badge page shows it, read once:
// one entry per badge (the rows that share a bundle key), with all its
// names, texts, places and requirements, and the folded text its search
// looks in.
#pragma once

#include "badgedb/BadgeNameChoice.h"
#include "roster/BadgeReach.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hl {

class BadgeDatabase;

using Coordinates = std::array<double, 3>;

// Where a badge (or one of its plaques) stands.
struct BookPlace {
    std::string zone;
    std::optional<Coordinates> at;
    std::string kind;   // "badge", "plaque", "pedestal", "object"
    std::string text;
};

// One thing a badge asks for (a row of table requirements).
struct BookRequirement {
    std::string key;        // the requirement's key within the badge ("loc-0")
    std::string kind;       // "badge", "monument", "location", "mission", "task", "invention", ...
    int alternative = 1;    // requirements of the same number together make one way to earn it
    std::string zone;
    std::optional<Coordinates> at;
    std::string number;     // the map number
    int count = 0;          // how many (inventions); 0 when not given
    std::string text;       // what to do, or the name of the badge asked for
    std::string target;     // the key of the badge asked for (kind "badge")
    std::string marker;     // "plaque", "pedestal"
    std::string inscription;
};

struct BookBadge {
    std::string key;            // the bundle key, shared by the badge's rows
    std::string displayName;    // as the badge lists hold it
    std::vector<BadgeNameVariant> names;
    std::vector<std::string> icons;   // the icon of each name, same order
    std::string type;
    std::string description;    // how to earn it
    std::string notes;
    std::string setTitleIds;    // "160" or "160 161"
    MoralityMask moralities = EveryMorality;
    bool inTotals = true;
    std::string released;       // "YYYY-MM-DD", "" when not known
    std::string badgeText;      // of the badge's first row
    std::vector<std::string> badgeTexts;   // the badge text of each name, same order as names
    std::string effect;
    std::vector<std::string> links;
    std::vector<BookPlace> places;
    std::vector<BookRequirement> requirements;
    std::vector<std::string> zones;   // every zone it or its requirements stand in, once each
    std::string searchText;           // SearchFold of every name and text the search looks in
};

class BadgeBook {
public:
    // Reads tables badges, places and requirements (the ones the database
    // has; a column it lacks reads as empty). Opens the database when it is
    // closed; throws EngineError on a database error.
    explicit BadgeBook(BadgeDatabase& data);

    const std::vector<BookBadge>& Badges() const { return badges_; }
    size_t Size() const { return badges_.size(); }
    const BookBadge& operator[](size_t index) const { return badges_[index]; }

    // The badge whose display name equals `displayName` ignoring case; -1 when none.
    int IndexOfDisplayName(std::string_view displayName) const;
    // The badge of bundle key `key`; -1 when none.
    int IndexOfKey(std::string_view key) const;
    // The badge that `name` names: its key, its display name, or any of its
    // names, letter case ignored; -1 when none does.
    int IndexNamed(std::string_view name) const;

    // The badges one of whose names holds `text` (case and accents
    // ignored), in book order.
    std::vector<int> IndexesNamedLike(std::string_view text) const;

    // Every type and every zone once, sorted.
    std::vector<std::string> Types() const;
    std::vector<std::string> Zones() const;

    // The PNG bytes of the icon at `path` (a value of column Icon); empty
    // when the database holds none.
    std::string IconPng(BadgeDatabase& data, const std::string& path) const;

private:
    std::vector<BookBadge> badges_;
    std::unordered_map<std::string, int> byDisplayName_;   // FoldCase(display name)
    std::unordered_map<std::string, int> byKey_;
    std::unordered_map<std::string, int> byName_;          // FoldCase of keys and every name
};

} // namespace hl
