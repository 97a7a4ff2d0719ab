// The badge database as the tracker exchange sees it: the content package's
// badge key (column BundleKey) of each badge, with every name the badge has
// (column Badge, with the Alignment and Sex it is shown to) and its display
// name, read once per import or export.
#pragma once

#include "badgedb/BadgeNameChoice.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hl {

class BadgeDatabase;
struct TrackerCharacter;

// The facts a tracker file gives of a character: its morality, origin and
// sex, each empty when the file gives none the badge names know.
VariantContext VariantContextOf(const TrackerCharacter& character);

class TrackerBadges {
public:
    using Name = BadgeNameVariant;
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
    // The name of `badge` that a character with `context` sees (NameSeenBy).
    static const std::string& NameFor(const Badge& badge, const VariantContext& context)
    {
        return NameSeenBy(badge.names, context);
    }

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
