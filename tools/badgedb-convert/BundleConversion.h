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
