// The badge database as the tracker exchange sees it: the content package's
// badge key (column BundleKey) of each badge, with every name the badge has
// (column Badge, with the Alignment and Sex it is shown to) and its display
// name, read once per import or export.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hl {

class BadgeDatabase;
struct TrackerCharacter;

// Whose names a character earns.
enum class Alignment { Hero, Villain, Praetorian };
enum class Sex { Unknown, Male, Female };

// Hero and vigilante: hero names; villain and rogue: villain names;
// resistance and loyalist: Praetorian names; with no such morality, a
// Praetorian origin gives Praetorian names; else hero names.
Alignment AlignmentOf(const TrackerCharacter& character);
Sex SexOf(const TrackerCharacter& character);

class TrackerBadges {
public:
    struct Name {
        std::string badge;       // the name as the game prints it
        std::string alignment;   // "hero", "villain", "praetorian", joined by "/"; "" for every alignment
        std::string sex;         // "M", "F", or "" for both
    };
    struct Badge {
        int index = 0;   // of its key
        std::string displayName;
        std::vector<Name> names;   // in the table's order
    };

    // Reads the keys of the connected `data`. Throws EngineError when the
    // database holds no badge keys.
    explicit TrackerBadges(BadgeDatabase& data);

    // The badge of a package key; nothing when the database lacks it.
    const Badge* Find(std::string_view key) const;
    // The name of `badge` that a character of `alignment` and `sex` earns:
    // the first name shown to both, else the first shown to the alignment,
    // else the first name.
    static const std::string& NameFor(const Badge& badge, Alignment alignment, Sex sex);

    // The package key of a badge list entry (a display name, or one of the
    // badge's names), letter case ignored; nothing when none.
    const std::string* KeyOf(std::string_view entry) const
    {
        const int index = KeyIndexOf(entry);
        return index < 0 ? nullptr : &keys_[static_cast<size_t>(index)];
    }
    // The same as a number below KeyCount() (-1 when none), one per key.
    int KeyIndexOf(std::string_view entry) const;
    size_t KeyCount() const { return keys_.size(); }
    const std::string& Key(int index) const { return keys_[static_cast<size_t>(index)]; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    template <class T>
    using Map = std::unordered_map<std::string, T, Hash, std::equal_to<>>;

    // Exact entry texts to key indexes, in one flat open-addressed table
    // (an export looks up every line of every list here).
    struct Slot {
        size_t hash = 0;
        int key = -1;   // -1: an empty slot
        unsigned text = 0;
    };
    void AddExact(const std::string& entry, int key);
    void GrowExact();

    Map<Badge> badges_;
    std::vector<std::string> keys_;   // each key once, in the table's order
    std::vector<Slot> exact_;         // a power of two, at most half used
    std::vector<std::string> exactTexts_;
    Map<int> keysByFoldedEntry_;      // case-folded entry text to key index
};

} // namespace hl
