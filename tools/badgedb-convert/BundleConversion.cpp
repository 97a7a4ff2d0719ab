// Bundle badges to badge table rows (names, type words, descriptions, notes, places) and place rows.
#include "BundleConversion.h"

#include "BadgeFacts.h"
#include "BadgeNames.h"
#include "BundleFields.h"
#include "BundleIndex.h"
#include "HistoryPlaques.h"
#include "ListText.h"
#include "MarkdownText.h"
#include "PlaceRows.h"
#include "TextRepairs.h"
#include "ZoneOrder.h"

#include "host/EngineError.h"
#include "text/TextLines.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

using nlohmann::json;

namespace hl::convert {

namespace {

// Holds the state of one conversion. The index resolves keys to names, result_ collects rows and
// warnings from all badges, and linkedName_ and zoneNamed_ describe just the badge in hand.
// Convert sets those two before it calls Plain, which reads the first and updates the second. An
// object serves for a single Run, because the result is moved out at the end.
class Converter {
public:
    explicit Converter(const json& bundle) : index_(bundle) {}

    // Goes over the badges twice: first to register keys and names, then to convert each one.
    // Per-type figures, grouping, warning clean-up and a last check for printed objects follow
    // once all rows exist.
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
                // The key identifies a badge in the requirement and icon rows and in links, so two
                // badges under one key could not be told apart.
                if (!keys.insert(key).second)
                    throw EngineError("the key is used by another badge too");
                auto names = DistinctNames(badge);
                // Later steps lean on this check: Convert produces at least one row per badge, and
                // AddGameIds may take names.front().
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
                // The last row belongs to the badge just converted, which holds only while rows
                // are appended in bundle order. That is why the grouping by zone waits until after
                // this loop.
                TypeFigures& f = figures[result_.rows.back().Type];
                ++f.badges;
                // Adding a bool counts 1 for true and 0 for false.
                f.withHowTo += told.howTo;
                f.withPlace += told.place;
            });
            ++result_.badgeCount;
        }
        for (const auto& [type, word] : TypeWords()) {
            // A type without badges gets a fresh entry of zeros here, so it still appears in the
            // figures.
            TypeFigures f = figures[word];
            f.type = word;
            result_.badgesPerType.emplace_back(word, f.badges);
            result_.figuresPerType.push_back(f);
        }
        GroupExplorationRowsByZone(result_.rows);
        // A text read for two columns warns once.
        std::set<std::string> warned;
        std::vector<std::string> warnings;
        // Keeps the first occurrence of each warning in its original order. The set stores a copy,
        // so the text can be moved into the new list afterwards.
        for (auto& w : result_.warnings)
            if (warned.insert(w).second)
                warnings.push_back(std::move(w));
        result_.warnings = std::move(warnings);
        // Catches a printed object that the replacement in Plain did not remove or that came in
        // through a field not passed through Plain. The message names the badge itself because
        // this loop runs outside InBadge.
        for (const auto& row : result_.rows)
            for (const std::string* text :
                 {&row.Badge, &row.DisplayName, &row.Description, &row.Notes, &row.BadgeText, &row.Effect})
                if (HoldsPrintedObject(*text))
                    throw EngineError("badge \"" + row.BundleKey + "\": a printed object is left in \"" + *text + "\"");
        // A member is not moved by a plain return, so the move is spelled out to avoid copying
        // every row.
        return std::move(result_);
    }

private:
    // What a badge's columns tell a player.
    struct Told {
        // The columns tell how to earn the badge; its bare badge text does not count.
        bool howTo = false;
        // A zone or coordinates are known for the badge.
        bool place = false;
    };

    // Called outside InBadge, since there is no key to put in front of the message until this has
    // succeeded.
    static std::string Key(const json& badge)
    {
        if (!badge.is_object())
            throw EngineError("an entry of \"badges\" is not an object");
        std::string key = StringField(badge, "key");
        if (key.empty())
            throw EngineError("a badge has no key");
        return key;
    }

    // Runs a step for one badge and puts the badge's key in front of any error. JSON exceptions,
    // such as one for a wrong value type, become EngineError here too, so callers have one type to
    // catch.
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
        // PlainText gets two callbacks: the first looks up the name for a link's scheme and key,
        // the second records a warning for a link it cannot resolve.
        std::string text = PlainText(
            markdown,
            [this](std::string_view scheme, std::string_view k) {
                auto name = index_.Name(scheme, k);
                // Only a zone link that resolves counts. Convert reads the flag to decide whether
                // a badge's texts tell a place.
                if (name && scheme == "zone")
                    zoneNamed_ = true;
                return name;
            },
            [&](std::string_view target) {
                result_.warnings.push_back("badge \"" + key + "\": link to unknown " + std::string(target));
            });
        // The warning is written before the replacement so that it quotes the text as the bundle
        // has it.
        if (HoldsPrintedObject(text)) {
            result_.warnings.push_back("badge \"" + key + "\": a printed object in \"" + text + "\" "
                                       + (linkedName_ ? "is named \"" + *linkedName_ + "\" after the badge's link"
                                                      : "goes with its phrase"));
            text = ReplacePrintedObjects(text, linkedName_);
        }
        // Comes last so that a word doubled by the inserted name is covered as well.
        return MendDoubledWords(text);
    }

    // The name of the one bundle entry (mission, contact, zone, badge) that
    // the badge's links point at; nothing when they point at none or at several.
    std::optional<std::string> LinkedName(const json& badge) const
    {
        auto it = badge.find("links");
        if (it == badge.end() || !it->is_array())
            return std::nullopt;
        // A set, so two links that lead to the same name still count as one. Links to two
        // different names make the choice ambiguous and give nothing.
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
            // The link's own title stands in when the index does not know the target; a link with
            // neither adds nothing.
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

    // Fills one base row with everything the badge's names share, then copies it for each name and
    // adds what depends on alignment and sex. Places, requirements, game ids and icon variants go
    // straight into result_. The returned flags feed the figures per type.
    Told Convert(const std::string& key, const json& badge)
    {
        const std::string type = TypeWord(StringField(badge, "type"));
        const auto names = DistinctNames(badge);
        // Both per-badge members must be set before the first call of Plain below; otherwise the
        // previous badge's link name and zone flag would leak into this one.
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
        std::vector<PlaceRow> places;
        // For Exploration badges the Description holds the zone and the Notes hold the directions,
        // so how-to is judged by the notes. For other types the Description carries the way to
        // earn the badge.
        if (type == "Exploration") {
            base.Description = ExplorationZone(key, badge, told.place);
            base.Notes = ExplorationNotes(key, badge);
            places = ExplorationPlaces(key, badge, index_, result_.warnings);
            Coordinates(badge, base);
            told.howTo = !base.Notes.empty();
            // Coordinates count as a place even when no zone was found.
            told.place |= base.X.has_value();
        } else {
            std::string text = Plain(key, StringField(badge, "acquisition"));
            told.howTo = !text.empty();
            if (type == "History") {
                const std::vector<Plaque> plaques = Plaques(key, badge);
                places = PlaquePlaces(plaques);
                // Plaques replace the acquisition text with a list of what to read, and the notes
                // with where the plaques stand. Without plaques the badge is treated like an
                // ordinary one and a warning is left.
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
            // The badge text is the last resort so that the Description is not left blank.
            // told.howTo is left alone on purpose of the figures, as this text does not come from
            // the how-to fields.
            if (text.empty())
                text = Plain(key, FirstVariant(badge, "badgeText"));
            base.Description = text;
            // An accolade's Notes hold the names of the badges it requires, joined by "/", in
            // place of its written notes.
            if (type == "Accolade")
                base.Notes = RequiredBadges(key, badge);
            else if (type != "History")
                base.Notes = Plain(key, StringField(badge, "notes"));
            // Has to be read here: the effect, requirement notes and badge texts below also pass
            // through Plain and could set the flag, though they are not part of the Description or
            // Notes.
            told.place |= zoneNamed_;
        }

        AddGameIds(key, badge, names);

        base.Moralities = MoralitiesOf(badge);
        base.InTotals = InTotals(badge);
        base.Released = ReleaseDate(badge);
        base.Effect = Plain(key, StringField(badge, "effect"));
        base.Links = WebLinks(badge);
        const std::vector<Variant> badgeTexts = Variants(badge, "badgeText");
        const std::vector<Variant> icons = Variants(badge, "icon");
        // With a single variant the icon in the badge row says it all, so the extra table lists
        // only badges with a choice.
        if (icons.size() > 1)
            for (const auto& icon : icons)
                result_.iconVariants.push_back({key, icon.alignment, icon.sex, IconPath(icon.value)});
        AddRequirementRows(key, badge);

        AddPlaceRows(nameList, places, result_.places);

        for (const auto& n : names) {
            BadgeTableRow row = base;
            row.Badge = n.name;
            row.Alignment = n.alignment;
            row.Sex = n.sex;
            // The characters of a name shared by several alignments or
            // sexes see the texts of the first of them.
            const std::string alignment = n.alignment.substr(0, n.alignment.find('/'));
            // Without a "/" find returns npos and substr keeps the whole text; "M/F" gives "M",
            // and an empty text stays empty, meaning unknown.
            const std::string sex = n.sex.substr(0, n.sex.find('/'));
            // The text is converted again for each name, which can repeat a warning; Run removes
            // the repeats.
            if (const Variant* text = VariantSeenBy(badgeTexts, alignment, sex))
                row.BadgeText = Plain(key, text->value);
            if (const Variant* icon = VariantSeenBy(icons, alignment, sex)) {
                row.Icon = IconPath(icon->value);
                // An icon that is given but has no usable path is reported, while a variant with
                // an empty icon passes silently.
                if (row.Icon.empty() && !icon->value.empty())
                    result_.warnings.push_back("badge \"" + key + "\": the icon \"" + icon->value
                                               + "\" is not one of the package's badge images");
            }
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
        // A single text is treated as the primal id. A pair must have exactly two texts, primal
        // first; anything else is an error.
        if (it->is_string())
            ids.push_back(it->get<std::string>());
        else if (it->is_array() && it->size() == 2 && (*it)[0].is_string() && (*it)[1].is_string())
            ids = {(*it)[0].get<std::string>(), (*it)[1].get<std::string>()};
        else
            throw EngineError("the game id " + it->dump() + " is neither a text nor a primal and a Praetorian id");
        // Compares whole words between slashes. In "hero/praetorian" the first round looks at
        // "hero", the second starts at 5 and matches. An empty alignment gives one empty word and
        // therefore false, so a name shown to everyone is not counted as a Praetorian one.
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
            // Run has already refused badges without a name, so a first entry exists.
            return names.front().name;
        };
        for (size_t i = 0; i < ids.size(); ++i) {
            const std::string& id = ids[i];
            if (TrimBlanks(id) != id || id.empty())
                throw EngineError("the game id \"" + id + "\" is empty or has blanks around it");
            // Folds the ASCII letters only, which is also what SQLite's nocase does for the key
            // column of the game id table. A clash is thus found here, where both badges can be
            // named, and not as a bare constraint error while writing.
            std::string folded;
            for (char c : id)
                folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            // emplace leaves an existing entry untouched, so owner points at the badge that took
            // the id first. A pair with the same id twice is refused in the same way.
            auto [owner, added] = gameIdOwners_.emplace(folded, key);
            if (!added)
                throw EngineError("the game id \"" + id + "\" is the badge \"" + owner->second + "\"'s too");
            const bool praetorian = ids.size() == 2 && i == 1;
            result_.gameIds.push_back(
                {id, praetorian ? nameWhere(forPraetorians)
                                : nameWhere([&](const BadgeName& n) { return n.alignment != "praetorian"; })});
        }
        // Counts badges, so a pair of ids adds one.
        ++result_.badgesWithGameId;
    }

    // The zone of the badge's location requirement; failing that the zone of
    // any requirement's place, then the zones that requirement notes link to.
    // `known` tells whether a zone was found.
    std::string ExplorationZone(const std::string& key, const json& badge, bool& known)
    {
        known = true;
        // The first round looks at location requirements only, the second at all of them. The
        // first place with a zone key ends the search, so a location always wins over another kind
        // that stands earlier in the bundle.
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
        // The placeholder text below is not a zone, so the figures must not count it as a known
        // place.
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
        // Empty parts are left out together with their separator: "A", "" and "B" give "A; B".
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

    // Takes the first location that has coordinates and stops. If there is none, X, Y and Z stay
    // without a value and become NULL in the table.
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

    // The plaques of a History badge, in bundle order.
    std::vector<Plaque> Plaques(const std::string& key, const json& badge)
    {
        std::vector<Plaque> plaques;
        for (const json& req : Requirements(badge)) {
            if (StringField(req, "type") != "monument")
                continue;
            Plaque plaque;
            // Only the first place of a monument is used. A monument without places still yields a
            // plaque, with its zone empty and only the notes to describe it.
            const auto places = LocationsOf(req);
            if (!places.empty()) {
                const std::string zone = StringField(*places.front(), "zoneKey");
                if (!zone.empty())
                    plaque.zone = index_.ZoneName(zone);
                plaque.coords = CoordinatesOf(*places.front());
                plaque.kind = PlaceKind(*places.front(), "plaque");
            }
            plaque.notes = Plain(key, StringField(req, "notes"));
            plaques.push_back(std::move(plaque));
        }
        return plaques;
    }

    // How to earn an accolade that has no text for it, from its requirements:
    // "Earn the Lobbyist and Defender of Truth badges and complete the
    // Positron Task Force."
    std::string RequirementsToMeet(const std::string& key, const json& badge)
    {
        // Collects distinct badge names and mission keys separately, so badges come before
        // missions in the sentence whatever their order in the bundle. Requirements of other kinds
        // are not mentioned, and with neither kind the result is empty.
        std::vector<std::string> badges, missionKeys;
        std::set<std::string> seenBadges, seenMissions;
        for (const json& req : Requirements(badge)) {
            const std::string type = StringField(req, "type");
            if (type == "badge") {
                // An unknown badge is only skipped here, because RequiredBadges throws for it when
                // Convert goes on with the same accolade.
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
        // Up to three badges are named; four give "Earn the 4 badges it requires."
        if (badges.size() > 3)
            parts.push_back("earn the " + std::to_string(badges.size()) + " badges it requires");
        else if (!badges.empty())
            parts.push_back("earn the " + JoinedAsList(badges) + (badges.size() == 1 ? " badge" : " badges"));
        if (!missionKeys.empty())
            parts.push_back("complete " + JoinedAsList(MissionPhrases(key, missionKeys)));
        if (parts.empty())
            return {};
        // The parts start in lower case so that they can be joined in any combination; the capital
        // is set once on the finished sentence.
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
                // The key stands in for the missing name, so the sentence still mentions the
                // mission.
                name = missionKey;
            }
            const std::string kind = index_.MissionKind(missionKey);
            if (quotedKinds.count(kind)) {
                // The first mission of a quoted kind reserves an empty phrase and remembers its
                // index. With story arc A, trial T and story arc B, phrase 0 is reserved, phrase 1
                // becomes "the T Trial", and B joins A's list.
                auto [it, added] = quoted.try_emplace(kind, phrases.size(), std::vector<std::string>{});
                if (added)
                    phrases.emplace_back();
                it->second.second.push_back("\"" + *name + "\"");
                continue;
            }
            auto word = namedKinds.find(kind);
            // Adds the kind only when the name lacks it: "Positron" becomes "the Positron Task
            // Force", while a name that already ends so is not doubled.
            if (word != namedKinds.end() && name->find(word->second) == std::string::npos)
                phrases.push_back("the " + *name + " " + word->second);
            else
                phrases.push_back("the " + *name);
        }
        // The reserved phrases can be filled only now, when the number of names decides between
        // singular and plural.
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
            // Stops the conversion, since the Notes would otherwise list a badge that the table
            // does not have.
            if (!name)
                throw EngineError("requires the unknown badge \"" + badgeKey + "\"");
            if (name->find('/') != std::string::npos)
                result_.warnings.push_back("badge \"" + key + "\": required badge \"" + *name
                                           + "\" has a \"/\" in its name, which splits it in two");
            required.push_back(*name);
        }
        return JoinDistinct(required, "/");
    }

    // A row per place or step of each requirement of the badge.
    void AddRequirementRows(const std::string& key, const json& badge)
    {
        // Counts every requirement from 1, with or without a key, so a third one lacking a key is
        // named "3".
        int position = 0;
        for (const json& req : Requirements(badge)) {
            ++position;
            if (!req.is_object())
                throw EngineError("a requirement is not an object");
            RequirementRow base;
            base.Badge = key;
            base.Requirement = StringField(req, "key");
            if (base.Requirement.empty()) {
                base.Requirement = std::to_string(position);
                result_.warnings.push_back("badge \"" + key + "\": requirement " + base.Requirement
                                           + " has no key; it is named \"" + base.Requirement + "\"");
            }
            base.Kind = StringField(req, "type");
            // A missing or null count leaves the column NULL. Zero is accepted; negative numbers
            // and floats are not.
            if (auto count = req.find("count"); count != req.end() && !count->is_null()) {
                if (!count->is_number_integer() || count->get<long long>() < 0)
                    throw EngineError("the count " + count->dump() + " of requirement \"" + base.Requirement
                                      + "\" is not a whole number of 0 or more");
                base.Count = count->get<long long>();
            }
            const std::string notes = Plain(key, StringField(req, "notes"));
            if (base.Kind == "badge") {
                base.Target = StringField(req, "badgeKey");
                // Works for badges that stand later in the bundle because the first pass of Run
                // registered all names.
                auto name = index_.Name("badge", base.Target);
                if (!name)
                    throw EngineError("requires the unknown badge \"" + base.Target + "\"");
                base.Text = *name;
            } else if (base.Kind == "mission") {
                base.Target = StringField(req, "missionKey");
                auto name = index_.Name("mission", base.Target);
                if (!name)
                    result_.warnings.push_back("badge \"" + key + "\": requires the unknown mission \""
                                               + base.Target + "\"");
                // An unknown mission is only warned about and shown by its key. Notes follow in
                // brackets, as in "Name (notes)".
                base.Text = name ? *name : base.Target;
                if (!notes.empty())
                    base.Text += " (" + notes + ")";
            } else if (base.Kind == "invention") {
                base.Text = InventionText(req);
                // Without a level and types the notes stand alone, so no empty text is left before
                // a bracket.
                if (!notes.empty())
                    base.Text += base.Text.empty() ? notes : " (" + notes + ")";
            } else
                base.Text = notes;
            base.Inscription = Trimmed(StringField(req, "monumentText"));

            const auto places = LocationsOf(req);
            // A requirement without a place still gets a row; otherwise it would vanish from the
            // table.
            if (places.empty()) {
                result_.requirements.push_back(std::move(base));
                continue;
            }
            // The places of one requirement are numbered from 1. Two places give two rows that
            // repeat Requirement, Text and Count, with Alternative 1 and 2, so adding up Count
            // over the rows would count it twice.
            int alternative = 0;
            for (const json* place : places) {
                RequirementRow row = base;
                row.Alternative = ++alternative;
                const std::string zone = StringField(*place, "zoneKey");
                if (!zone.empty())
                    row.Zone = index_.ZoneName(zone);
                if (auto coords = CoordinatesOf(*place)) {
                    row.X = (*coords)[0];
                    row.Y = (*coords)[1];
                    row.Z = (*coords)[2];
                }
                row.Number = Trimmed(StringField(*place, "iconText"));
                row.Marker = PlaceKind(*place, "");
                result_.requirements.push_back(std::move(row));
            }
        }
    }

    // "Level 15: Defense Debuff, To Hit Debuff, Taunt, Confuse".
    static std::string InventionText(const json& req)
    {
        std::string text;
        // The level is optional; one that is missing or not an integer is left out without an
        // error.
        if (auto level = req.find("inventionLevel"); level != req.end() && level->is_number_integer())
            text = "Level " + std::to_string(level->get<long long>());
        std::vector<std::string> types;
        if (auto list = req.find("inventionTypes"); list != req.end() && list->is_array())
            for (const json& type : *list)
                if (type.is_string()) {
                    std::string word = type.get<std::string>();
                    // Changes the word in place from left to right, so a hyphen is already a blank
                    // when the next letter is checked. "to-hit-debuff" becomes "To Hit Debuff".
                    for (size_t i = 0; i < word.size(); ++i) {
                        if (word[i] == '-')
                            word[i] = ' ';
                        else if ((i == 0 || word[i - 1] == ' ') && word[i] >= 'a' && word[i] <= 'z')
                            word[i] = static_cast<char>(word[i] - 'a' + 'A');
                    }
                    types.push_back(word);
                }
        std::string joined;
        for (const auto& t : types)
            joined += (joined.empty() ? "" : ", ") + t;
        // The colon appears only when a level stands before the types.
        if (!joined.empty())
            text += (text.empty() ? "" : ": ") + joined;
        return text;
    }

    // Built from the bundle by the constructor; Run adds the badge names in its first pass, and
    // the conversion that follows relies on them.
    BundleIndex index_;
    // Grows with each badge and is moved out at the end of Run.
    Conversion result_;
    std::map<std::string, std::string> gameIdOwners_;   // game id in lower case: badge key
    // Of the badge being converted: the name its links give a printed
    // object, and whether a text written so far named a zone.
    std::optional<std::string> linkedName_;
    // Reset for each badge by Convert and set by Plain.
    bool zoneNamed_ = false;
};

} // namespace

// The type is checked before the Converter is made, because its constructor already reads the
// bundle for the index.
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
        // Only syntax errors are translated here; a wrong value inside a badge is reported later
        // with the badge's key.
        bundle = json::parse(jsonText);
    } catch (const json::parse_error& e) {
        throw EngineError(std::string("the bundle is no valid JSON: ") + e.what());
    }
    return ConvertBundle(bundle);
}

} // namespace hl::convert
