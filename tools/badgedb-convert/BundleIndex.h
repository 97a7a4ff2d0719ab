// What the whole bundle knows by key, for names of links and requirements:
// zones, contacts, missions (with their kind) and badges (their first name).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hl::convert {

class BundleIndex {
public:
    explicit BundleIndex(const nlohmann::json& bundle);

    void AddBadge(const std::string& key, const std::string& firstName) { badges_[key] = firstName; }

    // The name of the zone, contact, mission or badge (the scheme of a
    // link) with the key; nothing when unknown.
    std::optional<std::string> Name(std::string_view scheme, std::string_view key) const;

    // The zone's name; the key itself when the bundle has no such zone.
    std::string ZoneName(const std::string& key) const;

    // The kind of a mission ("story-arc", "task-force", ...); empty when unknown.
    std::string MissionKind(const std::string& key) const;

private:
    using Names = std::map<std::string, std::string, std::less<>>;
    static void Collect(const nlohmann::json& bundle, const char* field, Names& table);

    Names zones_, contacts_, missions_, badges_;
    std::map<std::string, std::string> missionKinds_;
};

} // namespace hl::convert
