// A badge's names and set-title ids as the badge table holds them.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace hl::convert {

// The distinct in-game names of a badge in bundle order, each with the
// alignments and sexes that show it.
struct BadgeName {
    std::string name;
    std::string alignment;
    std::string sex;
};

// Throws EngineError for a name that is a printed object.
std::vector<BadgeName> DistinctNames(const nlohmann::json& badge);

// The badge's set-title ids in bundle order, joined by " ".
std::string SetTitleIds(const nlohmann::json& badge);

} // namespace hl::convert
