// The badge database's Exploration and History badges with their places:
// an Exploration badge belongs to the zone its Description names, and has
// the places table's places for its names; a History badge has a place per
// plaque. Each badge has its requirements that have places (table
// requirements): a requirement is met at any one of its places; with no
// such table each place is a requirement of its own. Places are kept once
// per display name (a badge's hero and villain names share their places),
// and every zone that the badges or places name is known, for the closest
// names of a zone that matches none.
#pragma once

#include "places/ShortestPath.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

class BadgeDatabase;
class BadgeReach;

struct Place {
    std::string zone;
    std::optional<Point> at;   // none when the database gives no coordinates, or none in game range
    std::string kind;          // "badge", "plaque", "pedestal" or "object"
    std::string text;          // a plaque's short text: where it stands
    std::string number;        // the place's label on the community maps; empty when none
};

// What a badge asks for at a place: met at any one of `places`.
struct Requirement {
    std::string key;             // the requirement's key within the badge
    std::vector<Place> places;   // the alternatives, in the database's order, each once
};

struct PlacedBadge {
    std::string displayName;
    std::string type;            // "Exploration" or "History"
    std::string zone;            // an Exploration badge's zone; empty for a History badge
    std::vector<Place> places;   // in the database's order, each once
    // The requirements that have a place, in the database's order; one per
    // place when the database does not give them.
    std::vector<Requirement> requirements;
};

class PlaceCatalog {
public:
    PlaceCatalog() = default;
    // Reads the badges and places. Opens the database when it is closed;
    // throws EngineError on a database error, or when it has no places table.
    explicit PlaceCatalog(BadgeDatabase& data);
    // A catalog of the badges given (for tests and callers that read them elsewhere).
    explicit PlaceCatalog(std::vector<PlacedBadge> badges);

    // The catalog of the badges a character of `morality` can earn (all of
    // them for an empty morality), with the zones of the whole catalog.
    PlaceCatalog EarnableBy(const BadgeReach& reach, std::string_view morality) const;

    // Exploration badges first, then History badges, each in table order.
    const std::vector<PlacedBadge>& Badges() const { return badges_; }

    // The zone, as the database spells it, that equals `name` ignoring
    // case; empty when none does.
    std::string ZoneNamed(std::string_view name) const;
    // The zones closest to `name` by edit distance ignoring case, best first.
    std::vector<std::string> ClosestZones(std::string_view name, size_t count = 3) const;

private:
    void CollectZones();

    std::vector<PlacedBadge> badges_;
    std::vector<std::string> zones_;
};

} // namespace hl
