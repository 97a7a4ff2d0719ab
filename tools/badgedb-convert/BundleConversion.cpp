// Bundle badges to badge table rows: names, type words, descriptions, notes, places.
#include "BundleConversion.h"

#include "MarkdownText.h"
#include "TextRepairs.h"
#include "ZoneOrder.h"

#include "host/EngineError.h"
#include "text/TextLines.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>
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
        if (auto it = bundle.find("missions"); it != bundle.end() && it->is_array())
            for (const json& mission : *it)
                if (mission.is_object())
                    missionKinds_.emplace(StringField(mission, "key"), StringField(mission, "type"));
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

    // The kind of a mission ("story-arc", "task-force", ...); empty when unknown.
    std::string MissionKind(const std::string& key) const
    {
        auto it = missionKinds_.find(key);
        return it == missionKinds_.end() ? std::string() : it->second;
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
    std::map<std::string, std::string> missionKinds_;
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

// "A", "A and B", "A, B and C".
std::string JoinedAsList(const std::vector<std::string>& items)
{
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += i + 1 == items.size() ? " and " : ", ";
        out += items[i];
    }
    return out;
}

std::string Capitalised(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// The text with a full stop at its end unless it ends with a mark that closes a sentence.
std::string WithFinalStop(std::string text)
{
    if (!text.empty() && text.back() != '.' && text.back() != '!' && text.back() != '?')
        text += '.';
    return text;
}

// A coordinate as the game's /loc shows it: whole numbers without a point.
std::string CoordinateText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// The coordinates of a place, when it has three numbers.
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

        std::map<std::string, TypeFigures> figures;
        for (const json& badge : badges) {
            const std::string key = Key(badge);
            InBadge(key, [&] {
                const Told told = Convert(key, badge);
                TypeFigures& f = figures[result_.rows.back().Type];
                ++f.badges;
                f.withHowTo += told.howTo;
                f.withPlace += told.place;
            });
            ++result_.badgeCount;
        }
        for (const auto& [type, word] : TypeWords()) {
            TypeFigures f = figures[word];
            f.type = word;
            result_.badgesPerType.emplace_back(word, f.badges);
            result_.figuresPerType.push_back(f);
        }
        GroupExplorationRowsByZone(result_.rows);
        for (const auto& row : result_.rows)
            for (const std::string* text : {&row.Badge, &row.DisplayName, &row.Description, &row.Notes})
                if (HoldsPrintedObject(*text))
                    throw EngineError("badge \"" + row.BundleKey + "\": a printed object is left in \"" + *text + "\"");
        return std::move(result_);
    }

private:
    // What a badge's columns tell a player.
    struct Told {
        bool howTo = false;
        bool place = false;
    };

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

    // The plain, mended text of a markdown field of the badge being converted.
    std::string Plain(const std::string& key, std::string_view markdown)
    {
        std::string text = PlainText(
            markdown,
            [this](std::string_view scheme, std::string_view k) {
                auto name = index_.Name(scheme, k);
                if (name && scheme == "zone")
                    zoneNamed_ = true;
                return name;
            },
            [&](std::string_view target) {
                result_.warnings.push_back("badge \"" + key + "\": link to unknown " + std::string(target));
            });
        if (HoldsPrintedObject(text)) {
            result_.warnings.push_back("badge \"" + key + "\": a printed object in \"" + text + "\" "
                                       + (linkedName_ ? "is named \"" + *linkedName_ + "\" after the badge's link"
                                                      : "goes with its phrase"));
            text = ReplacePrintedObjects(text, linkedName_);
        }
        return MendDoubledWords(text);
    }

    // The name of the one bundle entry (mission, contact, zone, badge) that
    // the badge's links point at; nothing when they point at none or at several.
    std::optional<std::string> LinkedName(const json& badge) const
    {
        auto it = badge.find("links");
        if (it == badge.end() || !it->is_array())
            return std::nullopt;
        std::set<std::string> names;
        for (const json& link : *it) {
            if (!link.is_object())
                continue;
            const std::string href = TextMember(link, "href");
            const size_t sep = href.find("://");
            if (sep == std::string::npos)
                continue;
            const std::string scheme = href.substr(0, sep);
            if (scheme == "http" || scheme == "https")
                continue;
            auto name = index_.Name(scheme, std::string_view(href).substr(sep + 3));
            const std::string title = Trimmed(TextMember(link, "title"));
            if (name)
                names.insert(*name);
            else if (!title.empty())
                names.insert(title);
        }
        if (names.size() != 1)
            return std::nullopt;
        return *names.begin();
    }

    Told Convert(const std::string& key, const json& badge)
    {
        const std::string type = TypeWord(StringField(badge, "type"));
        const auto names = DistinctNames(badge);
        linkedName_ = LinkedName(badge);
        zoneNamed_ = false;

        std::vector<std::string> nameList;
        for (const auto& n : names)
            nameList.push_back(n.name);
        const std::string displayName = JoinDistinct(nameList, " / ");

        BadgeTableRow base;
        base.DisplayName = displayName;
        base.Type = type;
        base.BundleKey = key;
        base.SetTitleIds = SetTitleIds(badge);

        Told told;
        if (type == "Exploration") {
            base.Description = ExplorationZone(key, badge, told.place);
            base.Notes = ExplorationNotes(key, badge);
            Coordinates(badge, base);
            told.howTo = !base.Notes.empty();
            told.place |= base.X.has_value();
        } else {
            std::string text = Plain(key, StringField(badge, "acquisition"));
            told.howTo = !text.empty();
            if (type == "History") {
                const std::vector<Plaque> plaques = Plaques(key, badge);
                if (!plaques.empty()) {
                    text = PlaquesToRead(plaques);
                    base.Notes = PlacesOfPlaques(plaques);
                    told.howTo = true;
                    for (const auto& p : plaques)
                        told.place |= !p.zone.empty();
                } else {
                    result_.warnings.push_back("badge \"" + key + "\": History badge without plaques");
                    base.Notes = Plain(key, StringField(badge, "notes"));
                }
            } else if (type == "Accolade" && text.empty()) {
                text = RequirementsToMeet(key, badge);
                told.howTo = !text.empty();
            }
            if (text.empty())
                text = Plain(key, FirstVariant(badge, "badgeText"));
            base.Description = text;
            if (type == "Accolade")
                base.Notes = RequiredBadges(key, badge);
            else if (type != "History")
                base.Notes = Plain(key, StringField(badge, "notes"));
            told.place |= zoneNamed_;
        }

        AddGameIds(key, badge, names);

        for (const auto& n : names) {
            BadgeTableRow row = base;
            row.Badge = n.name;
            row.Alignment = n.alignment;
            row.Sex = n.sex;
            result_.rows.push_back(std::move(row));
        }
        return told;
    }

    // The badge's game ids: one text, or the primal and the Praetorian id.
    // Each names the badge by the name its characters see: the primal id
    // the first name not for Praetorians alone, the Praetorian id the first
    // name for Praetorians; failing those, the first name.
    void AddGameIds(const std::string& key, const json& badge, const std::vector<BadgeName>& names)
    {
        auto it = badge.find("gameId");
        if (it == badge.end() || it->is_null())
            return;
        std::vector<std::string> ids;
        if (it->is_string())
            ids.push_back(it->get<std::string>());
        else if (it->is_array() && it->size() == 2 && (*it)[0].is_string() && (*it)[1].is_string())
            ids = {(*it)[0].get<std::string>(), (*it)[1].get<std::string>()};
        else
            throw EngineError("the game id " + it->dump() + " is neither a text nor a primal and a Praetorian id");
        auto forPraetorians = [](const BadgeName& n) {
            for (size_t start = 0; start <= n.alignment.size();) {
                size_t end = n.alignment.find('/', start);
                if (end == std::string::npos)
                    end = n.alignment.size();
                if (n.alignment.compare(start, end - start, "praetorian") == 0)
                    return true;
                start = end + 1;
            }
            return false;
        };
        auto nameWhere = [&](auto&& fits) {
            for (const auto& n : names)
                if (fits(n))
                    return n.name;
            return names.front().name;
        };
        for (size_t i = 0; i < ids.size(); ++i) {
            const std::string& id = ids[i];
            if (TrimBlanks(id) != id || id.empty())
                throw EngineError("the game id \"" + id + "\" is empty or has blanks around it");
            std::string folded;
            for (char c : id)
                folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            auto [owner, added] = gameIdOwners_.emplace(folded, key);
            if (!added)
                throw EngineError("the game id \"" + id + "\" is the badge \"" + owner->second + "\"'s too");
            const bool praetorian = ids.size() == 2 && i == 1;
            result_.gameIds.push_back(
                {id, praetorian ? nameWhere(forPraetorians)
                                : nameWhere([&](const BadgeName& n) { return n.alignment != "praetorian"; })});
        }
        ++result_.badgesWithGameId;
    }

    // The zone of the badge's location requirement; failing that the zone of
    // any requirement's place, then the zones that requirement notes link to.
    // `known` tells whether a zone was found.
    std::string ExplorationZone(const std::string& key, const json& badge, bool& known)
    {
        known = true;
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
        known = false;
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
                if (auto coords = CoordinatesOf(*place)) {
                    row.X = (*coords)[0];
                    row.Y = (*coords)[1];
                    row.Z = (*coords)[2];
                    return;
                }
            }
        }
    }

    // One plaque (a "monument" requirement) of a History badge.
    struct Plaque {
        std::string zone;   // empty when the bundle names none
        std::optional<std::array<double, 3>> coords;
        std::string notes;
    };

    std::vector<Plaque> Plaques(const std::string& key, const json& badge)
    {
        std::vector<Plaque> plaques;
        for (const json& req : Requirements(badge)) {
            if (StringField(req, "type") != "monument")
                continue;
            Plaque plaque;
            const auto places = LocationsOf(req);
            if (!places.empty()) {
                const std::string zone = StringField(*places.front(), "zoneKey");
                if (!zone.empty())
                    plaque.zone = index_.ZoneName(zone);
                plaque.coords = CoordinatesOf(*places.front());
            }
            plaque.notes = Plain(key, StringField(req, "notes"));
            plaques.push_back(std::move(plaque));
        }
        return plaques;
    }

    // "Read the 6 plaques in Nova Praetoria.", "Read the 4 plaques: 1 in
    // Mercy Island, 2 in Port Oakes and 1 in an unnamed zone."
    static std::string PlaquesToRead(const std::vector<Plaque>& plaques)
    {
        std::vector<std::string> zones;
        std::map<std::string, size_t> perZone;
        for (const auto& p : plaques)
            if (perZone[p.zone]++ == 0)
                zones.push_back(p.zone);
        const std::string count = plaques.size() == 1 ? "the plaque" : "the " + std::to_string(plaques.size()) + " plaques";
        auto zoneText = [](const std::string& zone) { return zone.empty() ? std::string("an unnamed zone") : zone; };
        if (zones.size() == 1)
            return "Read " + count + " in " + zoneText(zones.front()) + ".";
        std::vector<std::string> parts;
        for (const auto& zone : zones)
            parts.push_back(std::to_string(perZone[zone]) + " in " + zoneText(zone));
        return "Read " + count + ": " + JoinedAsList(parts) + ".";
    }

    // "Mercy Island (-907, 97, -380): Located right up against the wall.
    // Port Oakes (...): ..." in the bundle's order of the plaques.
    static std::string PlacesOfPlaques(const std::vector<Plaque>& plaques)
    {
        std::string out;
        for (const auto& p : plaques) {
            if (!out.empty())
                out += ' ';
            std::string place = p.zone.empty() ? "Unnamed zone" : p.zone;
            if (p.coords)
                place += " (" + CoordinateText((*p.coords)[0]) + ", " + CoordinateText((*p.coords)[1]) + ", "
                         + CoordinateText((*p.coords)[2]) + ")";
            out += p.notes.empty() ? place + "." : place + ": " + WithFinalStop(p.notes);
        }
        return out;
    }

    // How to earn an accolade that has no text for it, from its requirements:
    // "Earn the Lobbyist and Defender of Truth badges and complete the
    // Positron Task Force."
    std::string RequirementsToMeet(const std::string& key, const json& badge)
    {
        std::vector<std::string> badges, missionKeys;
        std::set<std::string> seenBadges, seenMissions;
        for (const json& req : Requirements(badge)) {
            const std::string type = StringField(req, "type");
            if (type == "badge") {
                auto name = index_.Name("badge", StringField(req, "badgeKey"));
                if (name && seenBadges.insert(*name).second)
                    badges.push_back(*name);
            } else if (type == "mission") {
                const std::string missionKey = StringField(req, "missionKey");
                if (seenMissions.insert(missionKey).second)
                    missionKeys.push_back(missionKey);
            }
        }
        std::vector<std::string> parts;
        if (badges.size() > 3)
            parts.push_back("earn the " + std::to_string(badges.size()) + " badges it requires");
        else if (!badges.empty())
            parts.push_back("earn the " + JoinedAsList(badges) + (badges.size() == 1 ? " badge" : " badges"));
        if (!missionKeys.empty())
            parts.push_back("complete " + JoinedAsList(MissionPhrases(key, missionKeys)));
        if (parts.empty())
            return {};
        return MendDoubledWords(Capitalised(JoinedAsList(parts)) + ".");
    }

    // The missions to complete, named with their kind: "the "Killer
    // Instinct" story arc", "the story arcs "A" and "B"", "the Positron Task
    // Force". Missions of one quoted kind share one phrase, where the first
    // of them stands.
    std::vector<std::string> MissionPhrases(const std::string& key, const std::vector<std::string>& missionKeys)
    {
        static const std::map<std::string, std::pair<std::string, std::string>> quotedKinds = {
            {"story-arc", {"story arc", "story arcs"}},
            {"personal-story", {"personal story", "personal stories"}},
            {"mission", {"mission", "missions"}}};
        static const std::map<std::string, std::string> namedKinds = {
            {"task-force", "Task Force"}, {"strike-force", "Strike Force"}, {"trial", "Trial"}};

        std::vector<std::string> phrases;
        std::map<std::string, std::pair<size_t, std::vector<std::string>>> quoted;   // kind: phrase index, names
        for (const auto& missionKey : missionKeys) {
            auto name = index_.Name("mission", missionKey);
            if (!name) {
                result_.warnings.push_back("badge \"" + key + "\": requires the unknown mission \"" + missionKey + "\"");
                name = missionKey;
            }
            const std::string kind = index_.MissionKind(missionKey);
            if (quotedKinds.count(kind)) {
                auto [it, added] = quoted.try_emplace(kind, phrases.size(), std::vector<std::string>{});
                if (added)
                    phrases.emplace_back();
                it->second.second.push_back("\"" + *name + "\"");
                continue;
            }
            auto word = namedKinds.find(kind);
            if (word != namedKinds.end() && name->find(word->second) == std::string::npos)
                phrases.push_back("the " + *name + " " + word->second);
            else
                phrases.push_back("the " + *name);
        }
        for (const auto& [kind, entry] : quoted) {
            const auto& [place, names] = entry;
            const auto& words = quotedKinds.at(kind);
            phrases[place] = names.size() == 1 ? "the " + names.front() + " " + words.first
                                               : "the " + words.second + " " + JoinedAsList(names);
        }
        return phrases;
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
    std::map<std::string, std::string> gameIdOwners_;   // game id in lower case: badge key
    // Of the badge being converted: the name its links give a printed
    // object, and whether a text written so far named a zone.
    std::optional<std::string> linkedName_;
    bool zoneNamed_ = false;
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
