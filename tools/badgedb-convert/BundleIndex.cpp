/*
 * Builds key-to-name tables from the bundle and answers lookups in them. The constructor fills the
 * zone, contact and mission tables; badge names arrive separately through AddBadge, so a badge
 * lookup finds nothing until that has run. Name picks the table by scheme, and ZoneName builds on
 * it.
 */
#include "BundleIndex.h"

#include "BundleFields.h"

using nlohmann::json;

namespace hl::convert {

BundleIndex::BundleIndex(const json& bundle)
{
    Collect(bundle, "zones", zones_);
    Collect(bundle, "contacts", contacts_);
    Collect(bundle, "missions", missions_);
    // A mission without a name still gets its kind here, though Collect skips it. For a repeated
    // key, emplace keeps the first kind.
    if (auto it = bundle.find("missions"); it != bundle.end() && it->is_array())
        for (const json& mission : *it)
            if (mission.is_object())
                missionKinds_.emplace(StringField(mission, "key"), StringField(mission, "type"));
}

std::optional<std::string> BundleIndex::Name(std::string_view scheme, std::string_view key) const
{
    const Names* table = nullptr;
    if (scheme == "zone")
        table = &zones_;
    else if (scheme == "contact")
        table = &contacts_;
    else if (scheme == "mission")
        table = &missions_;
    else if (scheme == "badge")
        table = &badges_;
    if (!table)
        return std::nullopt;
    // The tables compare with std::less<>, so find takes the string_view without building a
    // string.
    auto it = table->find(key);
    if (it == table->end())
        return std::nullopt;
    return it->second;
}

std::string BundleIndex::ZoneName(const std::string& key) const
{
    auto name = Name("zone", key);
    return name ? *name : key;
}

std::string BundleIndex::MissionKind(const std::string& key) const
{
    auto it = missionKinds_.find(key);
    return it == missionKinds_.end() ? std::string() : it->second;
}

void BundleIndex::Collect(const json& bundle, const char* field, Names& table)
{
    auto it = bundle.find(field);
    if (it == bundle.end() || !it->is_array())
        return;
    for (const json& item : *it) {
        if (!item.is_object())
            continue;
        const std::string key = StringField(item, "key");
        const std::string name = FirstVariant(item, "name");
        // The first entry of a repeated key wins; AddBadge overwrites instead.
        if (!key.empty() && !name.empty())
            table.emplace(key, Trimmed(name));
    }
}

} // namespace hl::convert
