// The badge database's rows as the "who needs" questions use them: a badge
// named by its key, its display name or one of the alternate names that a
// display name joins with " / " (such as "Lobbyist / Crooked Politician"),
// all compared ignoring case; the zones of the Exploration badges; and the
// closest names for a name that matches nothing.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

class BadgeDatabase;

struct CatalogBadge {
    std::string key;
    std::string displayName;
    std::string type;
    std::string description;
    std::string notes;
};

// One badge of a zone that a character may lack, with the line that shows
// it: for an Exploration badge as the Exploration listing shows it (name,
// two tabs, where it is found); for a History badge its name, two tabs and
// what to read.
struct ZoneBadge {
    std::string displayName;
    std::string type;
    std::string place;   // the Exploration badge's notes, the History badge's description
    std::string line;
};

class BadgeCatalog {
public:
    // Reads every row of table badges (in the table's order). Opens the
    // database when it is closed; throws EngineError on a database error.
    explicit BadgeCatalog(BadgeDatabase& data);

    // The distinct display names that `name` names: rows whose key, display
    // name or one alternate name equals it ignoring case; in table order.
    std::vector<std::string> DisplayNamesFor(std::string_view name) const;
    // The zone, as the database spells it, that equals `name` ignoring case;
    // empty when none does.
    std::string ZoneNamed(std::string_view name) const;

    // The Exploration badges whose zone is `zone`, then the History badges
    // whose plaques stand in it, each display name once.
    std::vector<ZoneBadge> ZoneBadges(const std::string& zone) const;

    // Every zone and every display and alternate name once, for completion,
    // each marked as a zone or a badge name: the zones first (a zone that
    // matches what was typed comes before the badges), each kind in table
    // order.
    struct CompletionEntry {
        std::string name;
        bool zone = false;
    };
    std::vector<CompletionEntry> CompletionEntries() const;

    // The names closest to `name` by edit distance ignoring case, best
    // first, at most `count`: badge names (keys, display and alternate
    // names) or zones.
    std::vector<std::string> ClosestBadgeNames(std::string_view name, size_t count = 3) const;
    std::vector<std::string> ClosestZones(std::string_view name, size_t count = 3) const;

private:
    // Each badge's display name and the names it joins (and its key), once.
    void AddBadgeNames(std::vector<std::string>& names, std::set<std::string>& seen, bool withKeys) const;

    std::vector<CatalogBadge> badges_;
    std::vector<std::string> zones_;
};

// The alternate names that a display name joins with " / " (each trimmed);
// a display name without " / " gives itself.
std::vector<std::string> AlternateNames(std::string_view displayName);

// The `count` texts of `candidates` closest to `name` by edit distance
// (insert, delete, replace a byte) ignoring case, best first; of equally
// close ones the first met.
std::vector<std::string> ClosestNames(const std::vector<std::string>& candidates, std::string_view name,
                                      size_t count);

// Whether History notes place a plaque in `zone`: the zone at the start of
// the notes or after ". ", followed by " (" (the plaque's coordinates).
bool NotesPlaceInZone(std::string_view notes, std::string_view zone);

} // namespace hl
