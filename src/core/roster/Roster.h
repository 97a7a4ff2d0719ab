// The roster: every character that has a badge list file in the output
// directory or below it (the files the orphan badge selector offers, in its
// order), each list read once and each entry looked up as the character
// report looks it up, counted by the fifteen types of the badge type list.
#pragma once

#include "badgedb/CharacterReport.h"
#include "roster/BadgeReach.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hl {

class BadgeDatabase;

// The types of the badge type list, in its order ("Exploration" before
// "Event"): its entries after "Select Badge Type".
inline constexpr std::span<const char* const, BadgeTypeChoices.size() - 1> RosterTypes{BadgeTypeChoices.data() + 1,
                                                                                      BadgeTypeChoices.size() - 1};

struct RosterRow {
    std::string name;   // as the orphan badge selector lists it
    std::string path;   // the list file
    // The name as the game prints it ("Dr. Who"), from the journal, when it
    // differs from `name`; empty otherwise.
    std::string printedName;
    // The character's morality, from the journal; empty when not known.
    std::string morality;
    // `name`, and the printed name in parentheses when there is one.
    std::string ShownName() const { return printedName.empty() ? name : name + " (" + printedName + ")"; }
    // Why the list could not be read; empty when it was.
    std::string error;
    // Entries the database knows, per type of RosterTypes; entries of another
    // type count in `total` only. Badges the game leaves out of its totals
    // (InTotals 0) and, for a character of known morality, badges that
    // morality cannot earn are not counted.
    std::array<int, RosterTypes.size()> counts{};
    int total = 0;
    // Entries the database does not know (blank lines, "." and "Reject "
    // entries are skipped, as the report skips them).
    int unknown = 0;
    std::optional<std::chrono::system_clock::time_point> lastChanged;
    // Each entry of the list once (the first of entries equal ignoring
    // case), as the number of its case-folded form in the roster's name
    // index, in list order: the badges it holds.
    std::vector<std::uint32_t> held;

    bool Readable() const { return error.empty(); }
};

// The case-folded form of every entry met in the lists, each with a number.
struct FoldedNames {
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> numbers;
};

struct Roster {
    std::vector<RosterRow> rows;
    // The distinct display names of each type in the database that count in
    // totals.
    std::array<int, RosterTypes.size()> databaseCounts{};

    // The distinct display names of type `typeIndex` that count in totals
    // and that the morality of `row` can earn (databaseCounts when it is
    // not known).
    int TypeCount(const RosterRow& row, size_t typeIndex) const;

    // The share (0 to 100) of those badges (TypeCount) that `row` holds;
    // nothing when there are none.
    std::optional<double> Share(const RosterRow& row, size_t typeIndex) const;

    // Whether the list of `row` holds an entry equal to `displayName` ignoring case.
    bool Holds(const RosterRow& row, std::string_view displayName) const;

    std::shared_ptr<const FoldedNames> names = std::make_shared<FoldedNames>();
    // Which badges each morality can earn and which count in totals.
    std::shared_ptr<const BadgeReach> reach = std::make_shared<BadgeReach>();
    // TypeCount per morality, in the order of Moralities.
    std::array<std::array<int, RosterTypes.size()>, 6> moralityCounts{};
};

// Reads every badge list of `outputDirectory` (an empty text or a missing
// directory gives no rows). Opens the database when it is closed. A list
// that cannot be read is a row with its error, never a failed roster; a
// database error is thrown as EngineError.
Roster BuildRoster(BadgeDatabase& data, const std::string& outputDirectory);

// A point in time as "YYYY-MM-DD HH:MM" in local time; empty for nothing.
std::string LocalTimeText(const std::optional<std::chrono::system_clock::time_point>& time);

} // namespace hl
