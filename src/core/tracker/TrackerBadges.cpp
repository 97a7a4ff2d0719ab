/*
 * Reads the badge table once into lookup tables that turn a badge key into its badge and a list
 * entry into a key index. Rows with the same key add their names to one badge, and the index is
 * the key's place in keys_. An entry is looked up among the exact display names first, then in a
 * case-folded table that also holds the badges' other names. In both, the first row to give a text
 * keeps it.
 */
#include "tracker/TrackerBadges.h"

#include "badgedb/BadgeDatabase.h"
#include "badgedb/Query.h"
#include "host/EngineError.h"
#include "text/BadgeList.h"
#include "tracker/TrackerFile.h"

namespace hl {

// Words are compared letter for letter, so "Hero" or "m" leaves its field as VariantContext sets
// it.
VariantContext VariantContextOf(const TrackerCharacter& character)
{
    VariantContext context;
    for (const char* m : {"hero", "vigilante", "villain", "rogue", "resistance", "loyalist"})
        if (character.morality == m)
            context.morality = m;
    if (character.origin == "primal" || character.origin == "praetorian")
        context.origin = character.origin;
    if (character.sex == "M" || character.sex == "F")
        context.sex = character.sex;
    return context;
}

TrackerBadges::TrackerBadges(BadgeDatabase& data)
{
    data.OpenDatabase();
    Query rows(data);
    rows.SetStatement("select BundleKey, Badge, DisplayName, Alignment, Sex from badges order by rowid");
    try {
        rows.Open();
    } catch (const EngineError& e) {
        throw EngineError(std::string("The badge database holds no badge keys: ") + e.what());
    }
    for (rows.First(); !rows.Eof(); rows.Next()) {
        std::string key = rows.FieldText("BundleKey");
        if (key.empty())
            continue;
        Name name{rows.FieldText("Badge"), rows.FieldText("Alignment"), rows.FieldText("Sex")};
        std::string displayName = rows.FieldText("DisplayName");
        auto [it, fresh] = badges_.try_emplace(key);
        if (fresh) {
            it->second.displayName = displayName;
            it->second.index = static_cast<int>(keys_.size());
            keys_.push_back(key);
        }
        const int index = it->second.index;
        AddExact(displayName, index);
        keysByFoldedEntry_.try_emplace(FoldCase(displayName), index);
        // Must come before the move below, which takes the text out of name.
        keysByFoldedEntry_.try_emplace(FoldCase(name.name), index);
        it->second.names.push_back(std::move(name));
    }
    rows.Close();
}

const TrackerBadges::Badge* TrackerBadges::Find(std::string_view key) const
{
    const auto it = badges_.find(key);
    return it == badges_.end() ? nullptr : &it->second;
}

void TrackerBadges::AddExact(const std::string& entry, int key)
{
    // Keeps at least half the slots empty, so that every probe meets an empty slot and stops: 1024
    // slots take 512 texts, and the next call doubles the table first.
    if ((exactTexts_.size() + 1) * 2 > exact_.size())
        GrowExact();
    const size_t hash = std::hash<std::string_view>()(entry);
    size_t i = hash & (exact_.size() - 1);
    for (; exact_[i].key >= 0; i = (i + 1) & (exact_.size() - 1))
        if (exact_[i].hash == hash && exactTexts_[exact_[i].text] == entry)
            return;   // the first row's key stays
    exact_[i] = {hash, key, static_cast<unsigned>(exactTexts_.size())};
    exactTexts_.push_back(entry);
}

void TrackerBadges::GrowExact()
{
    std::vector<Slot> grown(exact_.empty() ? 1024 : exact_.size() * 2);
    for (const Slot& slot : exact_) {
        if (slot.key < 0)
            continue;
        // A slot's place depends on the table's size: hash 1500 starts at slot 476 of 1024 but at
        // 1500 of 2048. The texts already differ, so none need comparing.
        size_t i = slot.hash & (grown.size() - 1);
        while (grown[i].key >= 0)
            i = (i + 1) & (grown.size() - 1);
        grown[i] = slot;
    }
    exact_.swap(grown);
}

int TrackerBadges::KeyIndexOf(std::string_view entry) const
{
    // An empty table has no slot to probe, and its mask would wrap around.
    if (!exact_.empty()) {
        const size_t hash = std::hash<std::string_view>()(entry);
        for (size_t i = hash & (exact_.size() - 1); exact_[i].key >= 0; i = (i + 1) & (exact_.size() - 1))
            if (exact_[i].hash == hash && exactTexts_[exact_[i].text] == entry)
                return exact_[i].key;
    }
    if (const auto it = keysByFoldedEntry_.find(FoldCase(entry)); it != keysByFoldedEntry_.end())
        return it->second;
    return -1;
}

} // namespace hl
