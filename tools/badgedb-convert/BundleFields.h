// Reading the fields of a content bundle's JSON objects: texts, alternate
// values (a text or a list of variants), the requirements of a badge and the
// places and coordinates of a requirement.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hl::convert {

// One variant of an alternate value: the value with the alignment and sex
// it applies to (empty for all).
struct Variant {
    std::string value;
    std::string alignment;
    std::string sex;
};

// A text field; empty when missing or null. Throws EngineError when it holds
// something else.
std::string StringField(const nlohmann::json& object, const char* field);

// An alternate value: a plain text, or a list of {value, alignment?, sex?}.
std::vector<Variant> Variants(const nlohmann::json& object, const char* field);

// The first variant's text (the bundle lists the default variant first).
std::string FirstVariant(const nlohmann::json& object, const char* field);

std::string Trimmed(std::string_view text);

// The places of a requirement: its "location" is one object or a list.
std::vector<const nlohmann::json*> LocationsOf(const nlohmann::json& requirement);

// The badge's list "requirements"; an empty list when it has none.
const nlohmann::json& Requirements(const nlohmann::json& badge);

// The coordinates of a place, when it has three numbers.
std::optional<std::array<double, 3>> CoordinatesOf(const nlohmann::json& place);

// A text member of a JSON object, or empty when it is missing or not a text.
std::string TextMember(const nlohmann::json& object, const char* field);

} // namespace hl::convert
