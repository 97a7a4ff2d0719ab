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
    std::string Description;   // Exploration: the zone's name; History: the plaques to read;
                               // else how to earn it, failing that the badge text
    std::string Notes;         // Accolade: required badge keys joined by "/"; History: the
                               // plaques' places; else notes
    std::optional<double> X, Y, Z;
    std::string BundleKey;     // the badge's key in the bundle
    std::string SetTitleIds;   // the badge's set-title ids in bundle order, joined by " "
    std::string Alignment;     // "hero", "villain", "praetorian" (joined by "/"), "" for every alignment
    std::string Sex;           // "M", "F", "" for both
    std::string Moralities;    // the moralities that can earn the badge, space separated (BadgeFacts.h)
    int InTotals = 1;          // 0 for a badge the game leaves out of its badge counts
    std::string Released;      // the release date, YYYY-MM-DD
    std::string BadgeText;     // the in-game badge text this name's characters see, plain
    std::string Effect;        // what the badge does for its owner, plain; empty for most
    std::string Links;         // the web links, one per line
    std::string Icon;          // the icon this name's characters see: a path below the package's
                               // badge image folder ("exploration/hero.png"), empty when none
};

// One place or step of a badge's requirement. A requirement whose places
// are alternatives (any one of them is enough) has a row per place,
// numbered by Alternative from 1; any other requirement has one row,
// Alternative 1.
struct RequirementRow {
    std::string Badge;         // the badge's key in the bundle (BundleKey of the badge table)
    std::string Requirement;   // the requirement's key within the badge
    std::string Kind;          // the bundle's requirement type: "location", "monument", "badge",
                               // "mission", "task", "invention", "invention-plus-one"
    int Alternative = 1;
    std::string Zone;          // the place's zone name, as the places table names zones; empty when none
    std::optional<double> X, Y, Z;
    std::string Number;        // the place's label on the community maps; empty when none
    std::optional<long long> Count;   // how many times (inventions to craft); none when not given
    std::string Text;          // what the step asks: a badge: its name (a Badge key of the badge table);
                               // a mission: its name and notes; an invention: its level and types;
                               // else the requirement's notes; plain
    std::string Target;        // the key of the badge or mission asked for; empty for other kinds
    std::string Marker;        // what the maps show at the place: "badge", "plaque", "pedestal",
                               // "object"; empty when not said
    std::string Inscription;   // a monument's text as the game shows it, line breaks kept
};

// One icon of a badge whose icon differs by alignment or sex, with whom it
// is shown to: one row per variant the bundle gives.
struct IconVariantRow {
    std::string Badge;       // the badge's key in the bundle (BundleKey of the badge table)
    std::string Alignment;   // "hero", "villain", "praetorian"; "" for every alignment
    std::string Sex;         // "M", "F", "" for both
    std::string Icon;        // as badges.Icon
};

// A badge icon of the package: its path below the badge image folder and its PNG bytes.
struct IconRow {
    std::string Path;
    std::string Png;
};

// One of the game's own ids of a badge, as its build save file lists it,
// with the badge's name (a Badge key of the badge table) for the characters
// who earn it under that id.
struct GameIdRow {
    std::string GameId;
    std::string Badge;
};

// A place of a badge as its requirements give it: one row per in-game name
// of the badge (as the badge table's Badge column names it) and place.
struct PlaceRow {
    std::string Badge;
    std::string Zone;          // the zone's name, as the Description of Exploration rows names zones
    std::optional<double> X, Y, Z;   // as the game's /loc shows them; none when the bundle gives none
    std::string Kind;          // "badge", "plaque", "pedestal" or "object"
    std::string Text;          // a plaque's short text: where it stands; empty for a badge
};

// How many badges of one type tell a player what to do and where.
struct TypeFigures {
    std::string type;        // the type word
    size_t badges = 0;
    size_t withHowTo = 0;    // a text that says how to earn it (not the badge's flavour text)
    size_t withPlace = 0;    // a zone where it is earned, named in its columns
};

struct Conversion {
    // Exploration rows grouped by zone in zone order (ZoneOrder.h); other
    // rows in bundle order.
    std::vector<BadgeTableRow> rows;
    size_t badgeCount = 0;
    // Badges per type word, in the order of TypeWords().
    std::vector<std::pair<std::string, size_t>> badgesPerType;
    // The same types in the same order, with how many badges have a how-to
    // text and a place.
    std::vector<TypeFigures> figuresPerType;
    // Every game id of every badge, in bundle order: a badge's "gameId" is one
    // id, or a list of two (the id for primal characters, then the one for
    // Praetorians). The Praetorian id names the badge's Praetorian name.
    std::vector<GameIdRow> gameIds;
    // How many badges have at least one game id.
    size_t badgesWithGameId = 0;
    // The places of the Exploration badges' location requirements and of
    // the History badges' plaques, in bundle order; a place the bundle
    // gives twice for one badge once.
    std::vector<PlaceRow> places;
    // Every place and step of every badge's requirements, in bundle order.
    std::vector<RequirementRow> requirements;
    // The icons of the badges whose icon differs by alignment or sex, in bundle order.
    std::vector<IconVariantRow> iconVariants;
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
// without a name, a requirement naming an unknown badge, a repeated key, a
// name that is a printed object, a text field holding something else, a
// game id that is empty, of another shape, or another badge's id too, letter
// case ignored).
// Texts are mended (TextRepairs.h): a printed object becomes the name of
// the one bundle entry that the badge links to, or its phrase goes.
Conversion ConvertBundle(const nlohmann::json& bundle);

// Parses the bundle's JSON text first; a syntax error is an EngineError too.
Conversion ConvertBundleText(std::string_view jsonText);

} // namespace hl::convert
