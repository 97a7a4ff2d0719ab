/*
 * Builds an in-memory list of badges, each with its places and requirements, from the badge
 * database or from a ready-made vector, and answers zone lookups on it. The database constructor
 * runs its queries one after another on one shared query object: badges first, because the place
 * and requirement rows are attached by looking up a display name already listed. Both filling
 * constructors then give badges without requirements one per place, and gather the zone names
 * last, when the places are complete. EarnableBy copies a filtered catalog out of a finished one.
 */
#include "places/PlaceCatalog.h"

#include "badgedb/BadgeDatabase.h"
#include "host/EngineError.h"
#include "roster/BadgeCatalog.h"
#include "roster/BadgeReach.h"
#include "text/BadgeList.h"

#include <charconv>
#include <map>
#include <set>

namespace hl {

namespace {

// The whole text must be a number: "12.5" gives 12.5, while "12.5 " or "12,5" leaves characters
// unread and gives nothing, as does an empty field. from_chars ignores the locale, so the decimal
// sign is a point on every system.
std::optional<double> Number(const std::string& text)
{
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Every field counts, so two plaques at one point with different texts stay separate. Two places
// without coordinates compare equal in `at`, and then the other fields decide.
bool SamePlace(const Place& a, const Place& b)
{
    return a.zone == b.zone && a.at == b.at && a.kind == b.kind && a.text == b.text && a.number == b.number;
}

// Each place a requirement of its own, for a badge the database gives no requirements.
void RequirementPerPlace(PlacedBadge& badge)
{
    // Requirements read from the database win; the fallback is for badges that have none. Keys are
    // the place numbers counted from 1, so three places give "1", "2" and "3".
    if (!badge.requirements.empty())
        return;
    for (size_t i = 0; i < badge.places.size(); ++i)
        badge.requirements.push_back({std::to_string(i + 1), {badge.places[i]}});
}

// Runs the statement on the query and calls `row` for each row.
template <typename F>
void EachRow(Query& query, const std::string& statement, F&& row)
{
    // The query object is shared by all the statements, so it is closed before a new statement is
    // set. For the same reason `row` must not run another statement on it while the rows are being
    // walked.
    query.Close();
    query.SetStatement(statement);
    try {
        query.Open();
        for (query.First(); !query.Eof(); query.Next())
            row(query);
    } catch (...) {
        // Closes the query also when opening it or `row` throws, so the next user of the shared
        // object does not find it open; the error still reaches the caller.
        query.Close();
        throw;
    }
    query.Close();
}

// The name goes into the statement as it is, so pass a fixed table name without quotes, as the
// calls below do.
bool HasTable(Query& query, const std::string& name)
{
    bool found = false;
    EachRow(query, "select name from sqlite_master where type = 'table' and name = '" + name + "'",
            [&](Query&) { found = true; });
    return found;
}

} // namespace

PlaceCatalog::PlaceCatalog(BadgeDatabase& data)
{
    data.OpenDatabase();
    Query& query = data.badgeRows;
    if (!HasTable(query, "places"))
        throw EngineError("The badge database has no places table: it is older than the zones and routes");

    // Holds indexes and not pointers, because badges_ moves its elements when it grows. The
    // reference badgeNamed returns is likewise good just until the next badge is added.
    std::map<std::string, size_t> byName;   // display name: index in badges_
    auto badgeNamed = [&](const std::string& displayName, const std::string& type) -> PlacedBadge& {
        // The size before the insertion is the index the new badge is about to get. A name seen
        // before keeps its entry and its first type, so rows that share a display name merge into
        // one badge.
        auto [it, added] = byName.try_emplace(displayName, badges_.size());
        if (added)
            badges_.push_back({displayName, type, {}, {}});
        return badges_[it->second];
    };
    EachRow(query, "select DisplayName,Description from badges where Type = 'Exploration'", [&](Query& q) {
        PlacedBadge& badge = badgeNamed(q.FieldText("DisplayName"), "Exploration");
        // The first description that is not empty stays as the zone when several rows share the
        // name.
        if (badge.zone.empty())
            badge.zone = q.FieldText("Description");
    });
    EachRow(query, "select DisplayName from badges where Type = 'History'",
            [&](Query& q) { badgeNamed(q.FieldText("DisplayName"), "History"); });
    EachRow(query,
            "select b.DisplayName as DisplayName,p.Zone as Zone,p.X as X,p.Y as Y,p.Z as Z,p.Kind as Kind,"
            "p.Text as Text from places p join badges b on b.Badge = p.Badge"
            " where b.Type in ('Exploration','History')",
            [&](Query& q) {
                // A name missing from the map is skipped and not added, since only the two badge
                // queries decide which badges exist.
                auto it = byName.find(q.FieldText("DisplayName"));
                if (it == byName.end())
                    return;
                Place place;
                place.zone = q.FieldText("Zone");
                const auto x = Number(q.FieldText("X")), y = Number(q.FieldText("Y")), z = Number(q.FieldText("Z"));
                // All three coordinates or none: a place with one unreadable or out of range stays
                // in the catalog without a point, so it can still be listed.
                if (x && y && z && InGameRange(Point{*x, *y, *z}))
                    place.at = Point{*x, *y, *z};
                place.kind = q.FieldText("Kind");
                place.text = q.FieldText("Text");
                auto& places = badges_[it->second].places;
                // The join can give the same place once for each badge row sharing the display
                // name; comparing with the known places keeps one copy and the order of first
                // appearance.
                for (const auto& known : places)
                    if (SamePlace(known, place))
                        return;
                places.push_back(std::move(place));
            });
    // This table is optional, unlike places; without it every badge gets its requirements from
    // RequirementPerPlace below.
    if (HasTable(query, "requirements")) {
        // Per badge: the index of each requirement by its key.
        std::map<std::pair<size_t, std::string>, size_t> byKey;
        EachRow(query,
                "select b.DisplayName as DisplayName,r.Requirement as Requirement,r.Kind as Kind,r.Zone as Zone,"
                "r.X as X,r.Y as Y,r.Z as Z,r.Number as Number,r.Text as Text,r.Marker as Marker"
                " from requirements r join badges b on b.BundleKey = r.Badge"
                " where b.Type in ('Exploration','History') and r.Zone <> '' order by r.rowid",
                [&](Query& q) {
                    auto it = byName.find(q.FieldText("DisplayName"));
                    if (it == byName.end())
                        return;
                    Place place;
                    place.zone = q.FieldText("Zone");
                    const auto x = Number(q.FieldText("X")), y = Number(q.FieldText("Y")),
                               z = Number(q.FieldText("Z"));
                    if (x && y && z && InGameRange(Point{*x, *y, *z}))
                        place.at = Point{*x, *y, *z};
                    place.kind = q.FieldText("Marker");
                    // Without a marker the kind follows from the requirement: a monument is shown
                    // as a plaque, anything else as a badge.
                    if (place.kind.empty())
                        place.kind = q.FieldText("Kind") == "monument" ? "plaque" : "badge";
                    place.text = q.FieldText("Text");
                    place.number = q.FieldText("Number");
                    PlacedBadge& badge = badges_[it->second];
                    const std::string key = q.FieldText("Requirement");
                    // The badge index is part of the key because a requirement's key is unique
                    // just within its badge. Rows with the same pair become alternatives of one
                    // requirement: two rows "a" and one row "b" give two requirements, the first
                    // with two places.
                    auto [at, added] = byKey.try_emplace({it->second, key}, badge.requirements.size());
                    if (added)
                        badge.requirements.push_back({key, {}});
                    auto& alternatives = badge.requirements[at->second].places;
                    for (const auto& known : alternatives)
                        if (SamePlace(known, place))
                            return;
                    alternatives.push_back(std::move(place));
                });
    }
    for (auto& badge : badges_)
        RequirementPerPlace(badge);
    CollectZones();
}

PlaceCatalog::PlaceCatalog(std::vector<PlacedBadge> badges) : badges_(std::move(badges))
{
    for (auto& badge : badges_)
        RequirementPerPlace(badge);
    CollectZones();
}

// Works through the default constructor and copies the badges, so the result does not depend on
// this catalog staying alive.
PlaceCatalog PlaceCatalog::EarnableBy(const BadgeReach& reach, std::string_view morality) const
{
    PlaceCatalog earnable;
    for (const auto& badge : badges_)
        if (reach.Earnable(badge.displayName, morality))
            earnable.badges_.push_back(badge);
    // Copied whole and not collected again, so a zone where this character can earn nothing is
    // still recognised by name.
    earnable.zones_ = zones_;
    return earnable;
}

// Appends to zones_ in order of first appearance, the set serving to drop repeats. It compares
// spellings exactly, so names that differ in case are both kept. Requirement places are walked
// too, since they may name zones that the badge's own places do not.
void PlaceCatalog::CollectZones()
{
    std::set<std::string> seen;
    auto add = [&](const std::string& zone) {
        if (!zone.empty() && seen.insert(zone).second)
            zones_.push_back(zone);
    };
    for (const auto& badge : badges_) {
        add(badge.zone);
        for (const auto& place : badge.places)
            add(place.zone);
        for (const auto& requirement : badge.requirements)
            for (const auto& place : requirement.places)
                add(place.zone);
    }
}

// Folds both sides, so "steel canyon" finds "Steel Canyon" and returns the stored spelling, which
// callers can then compare exactly. The first match in zones_ wins.
std::string PlaceCatalog::ZoneNamed(std::string_view name) const
{
    const std::string wanted = FoldCase(name);
    for (const auto& zone : zones_)
        if (FoldCase(zone) == wanted)
            return zone;
    return {};
}

std::vector<std::string> PlaceCatalog::ClosestZones(std::string_view name, size_t count) const
{
    return ClosestNames(zones_, name, count);
}

} // namespace hl
