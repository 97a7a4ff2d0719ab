// The facts of a badge beside its names and texts: the moralities that can
// earn it, whether the game counts it, its release date, its web links, and
// which of its variant values (badge text, icon) a name's characters see.
#pragma once

#include "BundleFields.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace hl::convert {

// The six moralities in the order the badge table writes them.
inline constexpr const char* Moralities[] = {"hero", "vigilante", "villain", "rogue", "resistance", "loyalist"};

// The moralities that the badge's "morality" (one word or a list of words;
// none stands for every morality) stands for, space separated in the order
// of Moralities: "primal" is the four of Primal Earth, "praetorian"
// resistance and loyalist, "heroic" hero and vigilante, "villainous"
// villain and rogue, "paragon-city-access" hero, vigilante and rogue,
// "rogue-isles-access" villain, rogue and vigilante, "all" all six.
// Throws EngineError for a word that is none of these.
std::string MoralitiesOf(const nlohmann::json& badge);

// "releaseDate" as YYYY-MM-DD; empty when missing. Throws EngineError for
// another form or an impossible date.
std::string ReleaseDate(const nlohmann::json& badge);

// 0 when the badge says "ignoreInTotals", else 1.
int InTotals(const nlohmann::json& badge);

// The web (http, https) links of the badge, one per line, in bundle order.
std::string WebLinks(const nlohmann::json& badge);

// The variant of an alternate value that a character of `alignment`
// ("hero", "villain", "praetorian" or empty when unknown) and `sex` ("M",
// "F" or empty) sees: the most specific variant shown to both (alignment
// weighs more than sex); failing every one, the default variant (the least
// specific, hero before villain before Praetorian, M before F). Nothing in
// an empty list.
const Variant* VariantSeenBy(const std::vector<Variant>& variants, std::string_view alignment, std::string_view sex);

// The icon's path below the package's badge image folder
// ("exploration/hero.png") for an icon URL of the package's site; empty for
// any other URL.
std::string IconPath(std::string_view url);

} // namespace hl::convert
