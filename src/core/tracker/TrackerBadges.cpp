#include "tracker/TrackerBadges.h"

#include "badgedb/BadgeDatabase.h"
#include "badgedb/Query.h"
#include "host/EngineError.h"
#include "text/BadgeList.h"
#include "tracker/TrackerFile.h"

namespace hl {

namespace {

bool ShownTo(const std::string& alignments, Alignment alignment)
{
    if (alignments.empty())
        return true;
    const std::string_view word = alignment == Alignment::Hero      ? "hero"
                                  : alignment == Alignment::Villain ? "villain"
                                                                    : "praetorian";
    size_t start = 0;
    for (;;) {
        const size_t end = alignments.find('/', start);
        if (std::string_view(alignments).substr(start, end - start) == word)
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

bool ShownTo(const std::string& sexes, Sex sex)
{
    if (sexes.empty() || sex == Sex::Unknown)
        return true;
    return sexes == (sex == Sex::Male ? "M" : "F");
}

} // namespace

Alignment AlignmentOf(const TrackerCharacter& character)
{
    const std::string& m = character.morality;
    if (m == "hero" || m == "vigilante")
        return Alignment::Hero;
    if (m == "villain" || m == "rogue")
        return Alignment::Villain;
    if (m == "resistance" || m == "loyalist" || character.origin == "praetorian")
        return Alignment::Praetorian;
    return Alignment::Hero;
}

Sex SexOf(const TrackerCharacter& character)
{
    if (character.sex == "M")
        return Sex::Male;
    if (character.sex == "F")
        return Sex::Female;
    return Sex::Unknown;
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
        keysByFoldedEntry_.try_emplace(FoldCase(name.badge), index);
        it->second.names.push_back(std::move(name));
    }
    rows.Close();
}

const TrackerBadges::Badge* TrackerBadges::Find(std::string_view key) const
{
    const auto it = badges_.find(key);
    return it == badges_.end() ? nullptr : &it->second;
}

const std::string& TrackerBadges::NameFor(const Badge& badge, Alignment alignment, Sex sex)
{
    for (const auto& name : badge.names)
        if (ShownTo(name.alignment, alignment) && ShownTo(name.sex, sex))
            return name.badge;
    for (const auto& name : badge.names)
        if (ShownTo(name.alignment, alignment))
            return name.badge;
    return badge.names.front().badge;
}

void TrackerBadges::AddExact(const std::string& entry, int key)
{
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
        size_t i = slot.hash & (grown.size() - 1);
        while (grown[i].key >= 0)
            i = (i + 1) & (grown.size() - 1);
        grown[i] = slot;
    }
    exact_.swap(grown);
}

int TrackerBadges::KeyIndexOf(std::string_view entry) const
{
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
