/*
 * Turns a badge's name variants and set-title ids into the texts of the badge table. Variants
 * showing the same trimmed name are merged into one entry and empty names are skipped, while a
 * printed object or a malformed id raises EngineError.
 */
#include "BadgeNames.h"

#include "BundleFields.h"
#include "ListText.h"
#include "TextRepairs.h"

#include "host/EngineError.h"

#include <map>

using nlohmann::json;

namespace hl::convert {

std::vector<BadgeName> DistinctNames(const json& badge)
{
    std::vector<Variant> variants = Variants(badge, "name");
    std::vector<std::string> order;
    // The map sorts its keys, so the separate order list keeps the sequence of first appearance.
    // The pointers stay valid because variants is not resized after this.
    std::map<std::string, std::vector<const Variant*>> byName;
    for (auto& v : variants) {
        v.value = Trimmed(v.value);
        if (v.value.empty())
            continue;
        if (HoldsPrintedObject(v.value))
            throw EngineError("the name \"" + v.value + "\" is a printed object, not a text");
        if (!byName.count(v.value))
            order.push_back(v.value);
        byName[v.value].push_back(&v);
    }
    std::vector<BadgeName> names;
    for (const auto& name : order) {
        std::vector<std::string> alignments, sexes;
        bool allAlignments = false, bothSexes = false;
        for (const Variant* v : byName[name]) {
            // One variant without an alignment shows the name to every alignment, so the joined
            // text is left empty then; otherwise "hero" and "villain" give "hero/villain". Sex
            // works the same way.
            allAlignments |= v->alignment.empty();
            bothSexes |= v->sex.empty();
            alignments.push_back(v->alignment);
            sexes.push_back(v->sex);
        }
        names.push_back({name, allAlignments ? std::string() : JoinDistinct(alignments, "/"),
                         bothSexes ? std::string() : JoinDistinct(sexes, "/")});
    }
    return names;
}

std::string SetTitleIds(const json& badge)
{
    auto it = badge.find("setTitleId");
    if (it == badge.end() || it->is_null())
        return {};
    std::vector<json> ids;
    if (it->is_array())
        ids.assign(it->begin(), it->end());
    else
        ids.push_back(*it);
    std::string out;
    for (const json& id : ids) {
        // A float such as 12.0 is refused as well; the list [12, 34] gives "12 34".
        if (!id.is_number_integer() || id.get<long long>() < 0)
            throw EngineError("set-title id " + id.dump() + " is not a whole number of 0 or more");
        if (!out.empty())
            out += ' ';
        out += std::to_string(id.get<long long>());
    }
    return out;
}
} // namespace hl::convert
