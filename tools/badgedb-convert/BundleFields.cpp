#include "BundleFields.h"

#include "host/EngineError.h"
#include "text/TextLines.h"

using nlohmann::json;

namespace hl::convert {

std::string StringField(const json& object, const char* field)
{
    auto it = object.find(field);
    if (it == object.end() || it->is_null())
        return {};
    if (!it->is_string())
        throw EngineError(std::string("field \"") + field + "\" is not a text");
    return it->get<std::string>();
}

// An alternate value: a plain text, or a list of {value, alignment?, sex?}.
std::vector<Variant> Variants(const json& object, const char* field)
{
    std::vector<Variant> variants;
    auto it = object.find(field);
    if (it == object.end() || it->is_null())
        return variants;
    if (it->is_string()) {
        variants.push_back({it->get<std::string>(), {}, {}});
        return variants;
    }
    if (!it->is_array())
        throw EngineError(std::string("field \"") + field + "\" is neither a text nor a list of variants");
    for (const json& v : *it) {
        if (!v.is_object())
            throw EngineError(std::string("a variant of \"") + field + "\" is not an object");
        variants.push_back({StringField(v, "value"), StringField(v, "alignment"), StringField(v, "sex")});
    }
    return variants;
}

// The first variant's text (the bundle lists the default variant first).
std::string FirstVariant(const json& object, const char* field)
{
    auto variants = Variants(object, field);
    return variants.empty() ? std::string() : variants.front().value;
}

std::string Trimmed(std::string_view text) { return std::string(TrimBlanks(text)); }

// The places of a requirement: its "location" is one object or a list.
std::vector<const json*> LocationsOf(const json& requirement)
{
    std::vector<const json*> places;
    auto it = requirement.find("location");
    if (it == requirement.end())
        return places;
    if (it->is_object())
        places.push_back(&*it);
    else if (it->is_array())
        for (const json& p : *it)
            if (p.is_object())
                places.push_back(&p);
    return places;
}

const json& Requirements(const json& badge)
{
    static const json none = json::array();
    auto it = badge.find("requirements");
    if (it == badge.end() || !it->is_array())
        return none;
    return *it;
}

std::optional<std::array<double, 3>> CoordinatesOf(const json& place)
{
    auto coords = place.find("coords");
    if (coords == place.end() || !coords->is_array() || coords->size() != 3)
        return std::nullopt;
    if (!(*coords)[0].is_number() || !(*coords)[1].is_number() || !(*coords)[2].is_number())
        return std::nullopt;
    return std::array<double, 3>{(*coords)[0].get<double>(), (*coords)[1].get<double>(), (*coords)[2].get<double>()};
}

// A text member of a JSON object, or empty when it is missing or not a text.
std::string TextMember(const json& object, const char* field)
{
    auto it = object.find(field);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}
} // namespace hl::convert
