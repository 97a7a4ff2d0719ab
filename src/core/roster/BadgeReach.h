// Which badges a character can earn and which count in its totals, from the
// badge table's Moralities and InTotals: a character of known morality is
// offered only the badges its morality can earn (a character whose morality
// is not known: every badge), and the totals leave out the badges the game's
// badge window does not count (InTotals 0).
#pragma once

#include <array>
#include <set>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hl {

class BadgeDatabase;

// One row of the badge table as far as reach goes.
struct ReachRow {
    std::string displayName;
    std::string type;
    std::string moralities;   // the moralities that can earn it, space separated
    bool inTotals = true;
};

// A set of moralities as bits, in the order of Moralities (CharacterProfile.h).
using MoralityMask = std::uint8_t;
inline constexpr MoralityMask EveryMorality = 0x3F;

// The bit of `morality` ("villain"); every bit for a text that is no morality
// (not known: every badge is offered).
MoralityMask MoralityBit(std::string_view morality);
// The bits of the words of a Moralities column.
MoralityMask MoralityBits(std::string_view words);

class BadgeReach {
public:
    BadgeReach() = default;
    // Reads the badge table. Opens the database when it is closed; throws
    // EngineError on a database error.
    explicit BadgeReach(BadgeDatabase& data);
    explicit BadgeReach(const std::vector<ReachRow>& rows);

    // Whether a character of `morality` can earn the badge shown as
    // `displayName`: true for an empty morality and for a name the table does
    // not know; else when one of the name's rows lists the morality.
    bool Earnable(std::string_view displayName, std::string_view morality) const;
    // The moralities that can earn the badge (every one for a name not known).
    MoralityMask EarnableBy(std::string_view displayName) const;
    // Whether the badge counts in totals: false when every row of the name
    // has InTotals 0; true for a name not known.
    bool Counted(std::string_view displayName) const;

    // The distinct display names of `type` that count in totals and that a
    // character of `morality` can earn (every one for an empty morality).
    int CountOfType(std::string_view type, std::string_view morality) const;

private:
    struct Known {
        MoralityMask moralities = 0;
        bool counted = false;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    void Add(const ReachRow& row);

    std::unordered_map<std::string, Known, Hash, std::equal_to<>> names_;
    // Each (type, display name) once, as the type counts take them.
    std::set<std::pair<std::string, std::string>> typed_;
};

} // namespace hl
