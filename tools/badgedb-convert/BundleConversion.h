// Turns a content bundle (the JSON of the coh-content-db-homecoming package,
// with its badges, zones, contacts and missions) into the rows of the badge
// table: one row per distinct in-game name of a badge, since the chat log
// prints whichever name the character's alignment and sex give.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hl::convert {

struct BadgeTableRow {
    std::string Badge;         // one in-game name: what the chat log prints
    std::string DisplayName;   // every distinct name of the badge, joined by " / "
    std::string Type;          // a type word ("Exploration", "Day Job", ...)
    std::string Description;   // Exploration: the zone's name; else acquisition or badge text
    std::string Notes;         // Accolade: required badge keys joined by "/"; else notes
    std::optional<double> X, Y, Z;
    std::string BundleKey;     // the badge's key in the bundle
    std::string SetTitleIds;   // the badge's set-title ids in bundle order, joined by " "
    std::string Alignment;     // "hero", "villain", "praetorian" (joined by "/"), "" for every alignment
    std::string Sex;           // "M", "F", "" for both
};

struct Conversion {
    std::vector<BadgeTableRow> rows;
    size_t badgeCount = 0;
    // Badges per type word, in the order of TypeWords().
    std::vector<std::pair<std::string, size_t>> badgesPerType;
    // Oddities of the bundle that did not stop the conversion.
    std::vector<std::string> warnings;
};

// The bundle's badge types and the type words that the badge table uses for
// them, in the bundle's documented order.
const std::vector<std::pair<std::string, std::string>>& TypeWords();

// The type word of a bundle type; throws EngineError for an unknown type.
std::string TypeWord(std::string_view bundleType);

// Converts a parsed bundle. Throws EngineError naming the badge when the
// bundle breaks the rules the table relies on (an unknown type, a badge
// without a name, a requirement naming an unknown badge, a repeated key).
Conversion ConvertBundle(const nlohmann::json& bundle);

// Parses the bundle's JSON text first; a syntax error is an EngineError too.
Conversion ConvertBundleText(std::string_view jsonText);

} // namespace hl::convert
