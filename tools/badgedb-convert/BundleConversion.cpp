// Bundle badges to badge table rows: names, type words, descriptions, notes, places.
#include "BundleConversion.h"

#include "MarkdownText.h"

#include "host/EngineError.h"
#include "text/TextLines.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

using nlohmann::json;

namespace hl::convert {

const std::vector<std::pair<std::string, std::string>>& TypeWords()
{
    static const std::vector<std::pair<std::string, std::string>> words = {
        {"exploration", "Exploration"},
        {"history", "History"},
        {"accomplishment", "Accomplishment"},
        {"achievement", "Achievement"},
        {"accolade", "Accolade"},
        {"gladiator", "Gladiator"},
        {"veteran", "Veteran"},
        {"pvp", "PVP"},
        {"invention", "Invention"},
        {"defeat", "Defeat"},
        {"event", "Event"},
        {"ouroboros", "Ouroboros"},
        {"consignment", "Consignment"},
        {"day-job", "Day Job"},
        {"architect-entertainment", "Architect"},
    };
    return words;
}

std::string TypeWord(std::string_view bundleType)
{
    for (const auto& [type, word] : TypeWords())
        if (type == bundleType)
            return word;
    throw EngineError("unknown badge type \"" + std::string(bundleType) + "\"");
}

namespace {

// One variant of an alternate value: the value with the alignment and sex
// it applies to (empty for all).
struct Variant {
    std::string value;
    std::string alignment;
    std::string sex;
};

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

std::string JoinDistinct(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string out;
    std::set<std::string> seen;
    for (const auto& p : parts) {
        if (p.empty() || !seen.insert(p).second)
            continue;
        if (!out.empty())
            out += separator;
        out += p;
    }
    return out;
}

// What the whole bundle knows by key, for names of links and requirements.
class BundleIndex {
public:
    explicit BundleIndex(const json& bundle)
    {
        Collect(bundle, "zones", zones_);
        Collect(bundle, "contacts", contacts_);
        Collect(bundle, "missions", missions_);
    }

    void AddBadge(const std::string& key, const std::string& firstName) { badges_[key] = firstName; }

    std::optional<std::string> Name(std::string_view scheme, std::string_view key) const
    {
        const std::map<std::string, std::string, std::less<>>* table = nullptr;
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
        auto it = table->find(key);
        if (it == table->end())
            return std::nullopt;
        return it->second;
    }

    std::string ZoneName(const std::string& key) const
    {
        auto name = Name("zone", key);
        return name ? *name : key;
    }

private:
    static void Collect(const json& bundle, const char* field, std::map<std::string, std::string, std::less<>>& table)
    {
        auto it = bundle.find(field);
        if (it == bundle.end() || !it->is_array())
            return;
        for (const json& item : *it) {
            if (!item.is_object())
                continue;
            const std::string key = StringField(item, "key");
            const std::string name = FirstVariant(item, "name");
            if (!key.empty() && !name.empty())
                table.emplace(key, Trimmed(name));
        }
    }

    std::map<std::string, std::string, std::less<>> zones_, contacts_, missions_, badges_;
};

// The distinct in-game names of a badge in bundle order, each with the
// alignments and sexes that show it.
struct BadgeName {
    std::string name;
    std::string alignment;
    std::string sex;
};

std::vector<BadgeName> DistinctNames(const json& badge)
{
    std::vector<Variant> variants = Variants(badge, "name");
    std::vector<std::string> order;
    std::map<std::string, std::vector<const Variant*>> byName;
    for (auto& v : variants) {
        v.value = Trimmed(v.value);
        if (v.value.empty())
            continue;
        if (!byName.count(v.value))
            order.push_back(v.value);
        byName[v.value].push_back(&v);
    }
    std::vector<BadgeName> names;
    for (const auto& name : order) {
        std::vector<std::string> alignments, sexes;
        bool allAlignments = false, bothSexes = false;
        for (const Variant* v : byName[name]) {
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
        if (!id.is_number_integer() || id.get<long long>() < 0)
            throw EngineError("set-title id " + id.dump() + " is not a whole number of 0 or more");
        if (!out.empty())
            out += ' ';
        out += std::to_string(id.get<long long>());
    }
    return out;
}

class Converter {
public:
    explicit Converter(const json& bundle) : index_(bundle) {}

    Conversion Run(const json& bundle)
    {
        auto it = bundle.find("badges");
        if (it == bundle.end() || !it->is_array())
            throw EngineError("the bundle has no list \"badges\"");
        const json& badges = *it;

        // First pass: every badge's key and first name, for requirements
        // and links that name badges that come later in the bundle.
        std::set<std::string> keys;
        for (const json& badge : badges) {
            const std::string key = Key(badge);
            InBadge(key, [&] {
                if (!keys.insert(key).second)
                    throw EngineError("the key is used by another badge too");
                auto names = DistinctNames(badge);
                if (names.empty())
                    throw EngineError("the badge has no name");
                index_.AddBadge(key, names.front().name);
            });
        }

        std::map<std::string, size_t> perType;
        for (const json& badge : badges) {
            const std::string key = Key(badge);
            InBadge(key, [&] {
                Convert(key, badge);
                ++perType[result_.rows.back().Type];
            });
            ++result_.badgeCount;
        }
        for (const auto& [type, word] : TypeWords())
            result_.badgesPerType.emplace_back(word, perType[word]);
        return std::move(result_);
    }

private:
    static std::string Key(const json& badge)
    {
        if (!badge.is_object())
            throw EngineError("an entry of \"badges\" is not an object");
        std::string key = StringField(badge, "key");
        if (key.empty())
            throw EngineError("a badge has no key");
        return key;
    }

    template <typename F>
    static void InBadge(const std::string& key, F&& action)
    {
        try {
            action();
        } catch (const EngineError& e) {
            throw EngineError("badge \"" + key + "\": " + e.what());
        } catch (const json::exception& e) {
            throw EngineError("badge \"" + key + "\": " + e.what());
        }
    }

    std::string Plain(const std::string& key, std::string_view markdown)
    {
        return PlainText(
            markdown, [this](std::string_view scheme, std::string_view k) { return index_.Name(scheme, k); },
            [&](std::string_view target) {
                result_.warnings.push_back("badge \"" + key + "\": link to unknown " + std::string(target));
            });
    }

    void Convert(const std::string& key, const json& badge)
    {
        const std::string type = TypeWord(StringField(badge, "type"));
        const auto names = DistinctNames(badge);

        std::vector<std::string> nameList;
        for (const auto& n : names)
            nameList.push_back(n.name);
        const std::string displayName = JoinDistinct(nameList, " / ");

        BadgeTableRow base;
        base.DisplayName = displayName;
        base.Type = type;
        base.BundleKey = key;
        base.SetTitleIds = SetTitleIds(badge);

        if (type == "Exploration") {
            base.Description = ExplorationZone(key, badge);
            base.Notes = ExplorationNotes(key, badge);
            Coordinates(badge, base);
        } else {
            std::string text = Plain(key, StringField(badge, "acquisition"));
            if (text.empty())
                text = Plain(key, FirstVariant(badge, "badgeText"));
            base.Description = text;
            base.Notes = type == "Accolade" ? RequiredBadges(key, badge) : Plain(key, StringField(badge, "notes"));
        }

        for (const auto& n : names) {
            BadgeTableRow row = base;
            row.Badge = n.name;
            row.Alignment = n.alignment;
            row.Sex = n.sex;
            result_.rows.push_back(std::move(row));
        }
    }

    // The zone of the badge's location requirement; failing that the zone of
    // any requirement's place, then the zones that requirement notes link to.
    std::string ExplorationZone(const std::string& key, const json& badge)
    {
        for (bool locationsOnly : {true, false})
            for (const json& req : Requirements(badge)) {
                if (locationsOnly && StringField(req, "type") != "location")
                    continue;
                for (const json* place : LocationsOf(req)) {
                    const std::string zone = StringField(*place, "zoneKey");
                    if (!zone.empty())
                        return index_.ZoneName(zone);
                }
            }
        std::vector<std::string> linked;
        for (const json& req : Requirements(badge))
            for (const auto& link : LinksIn(StringField(req, "notes")))
                if (link.target.rfind("zone://", 0) == 0)
                    linked.push_back(index_.ZoneName(link.target.substr(7)));
        if (!linked.empty())
            return JoinDistinct(linked, " / ");
        result_.warnings.push_back("badge \"" + key + "\": Exploration badge without a zone");
        return "Unknown zone";
    }

    // The badge's own notes say where it is; without them, the notes of its
    // location requirements.
    std::string ExplorationNotes(const std::string& key, const json& badge)
    {
        std::string notes = Plain(key, StringField(badge, "notes"));
        if (!notes.empty())
            return notes;
        std::vector<std::string> parts;
        for (const json& req : Requirements(badge))
            if (StringField(req, "type") == "location")
                parts.push_back(Plain(key, StringField(req, "notes")));
        std::string out;
        for (const auto& p : parts) {
            if (p.empty())
                continue;
            if (!out.empty())
                out += "; ";
            out += p;
        }
        return out;
    }

    static void Coordinates(const json& badge, BadgeTableRow& row)
    {
        for (const json& req : Requirements(badge)) {
            if (StringField(req, "type") != "location")
                continue;
            for (const json* place : LocationsOf(req)) {
                auto coords = place->find("coords");
                if (coords == place->end() || !coords->is_array() || coords->size() != 3)
                    continue;
                if (!(*coords)[0].is_number() || !(*coords)[1].is_number() || !(*coords)[2].is_number())
                    continue;
                row.X = (*coords)[0].get<double>();
                row.Y = (*coords)[1].get<double>();
                row.Z = (*coords)[2].get<double>();
                return;
            }
        }
    }

    // The keys (first names) of the badges an accolade requires, joined by "/".
    std::string RequiredBadges(const std::string& key, const json& badge)
    {
        std::vector<std::string> required;
        for (const json& req : Requirements(badge)) {
            if (StringField(req, "type") != "badge")
                continue;
            const std::string badgeKey = StringField(req, "badgeKey");
            auto name = index_.Name("badge", badgeKey);
            if (!name)
                throw EngineError("requires the unknown badge \"" + badgeKey + "\"");
            if (name->find('/') != std::string::npos)
                result_.warnings.push_back("badge \"" + key + "\": required badge \"" + *name
                                           + "\" has a \"/\" in its name, which splits it in two");
            required.push_back(*name);
        }
        return JoinDistinct(required, "/");
    }

    BundleIndex index_;
    Conversion result_;
};

} // namespace

Conversion ConvertBundle(const json& bundle)
{
    if (!bundle.is_object())
        throw EngineError("the bundle is not a JSON object");
    Converter converter(bundle);
    return converter.Run(bundle);
}

Conversion ConvertBundleText(std::string_view jsonText)
{
    json bundle;
    try {
        bundle = json::parse(jsonText);
    } catch (const json::parse_error& e) {
        throw EngineError(std::string("the bundle is no valid JSON: ") + e.what());
    }
    return ConvertBundle(bundle);
}

} // namespace hl::convert
