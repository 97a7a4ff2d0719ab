/*
 * Loads the badge rows once into memory and answers look-ups by name and by zone from there. The
 * constructor fills badges_ in row order and collects the zones from the descriptions of
 * Exploration badges; the other methods of the class only read these two lists. Names typed by a
 * user are compared ignoring case, while ZoneBadges expects the catalog's own spelling, which
 * ZoneNamed supplies. Suggestions rank the collected names by edit distance.
 */
#include "roster/BadgeCatalog.h"

#include "badgedb/BadgeDatabase.h"
#include "badgedb/CharacterReport.h"
#include "text/BadgeList.h"
#include "text/TextLines.h"

#include <algorithm>
#include <set>
#include <utility>

namespace hl {

namespace {

// Each name once, the first spelling kept, in the order met.
void AddOnce(std::vector<std::string>& names, std::set<std::string>& seen, const std::string& name)
{
    // The set holds folded names, so two spellings that differ only in case count as one, while
    // the list keeps the spelling met first.
    if (!name.empty() && seen.insert(FoldCase(name)).second)
        names.push_back(name);
}

// The edit distance between two texts (insert, delete, replace a byte).
size_t EditDistance(std::string_view a, std::string_view b)
{
    // One row of the distance table is enough: before pass i, row[j] is the distance from the
    // first i - 1 bytes of `a` to the first j bytes of `b`. For "cat" and "cut" the row goes from
    // 0 1 2 3 through 1 0 1 2 and 2 1 1 2 to 3 2 2 1, so the distance is 1.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, because the next column needs it as its diagonal.
            const size_t above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

std::vector<std::string> ClosestNames(const std::vector<std::string>& candidates, std::string_view name, size_t count)
{
    const std::string folded = FoldCase(name);
    std::vector<std::pair<size_t, const std::string*>> ranked;
    ranked.reserve(candidates.size());
    for (const auto& candidate : candidates)
        ranked.emplace_back(EditDistance(folded, FoldCase(candidate)), &candidate);
    // A stable sort keeps candidates of equal distance in the order given. There is no limit on
    // the distance, so even a poor match is returned while `count` allows.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> closest;
    for (size_t i = 0; i < ranked.size() && closest.size() < count; ++i)
        closest.push_back(*ranked[i].second);
    return closest;
}

std::vector<std::string> AlternateNames(std::string_view displayName)
{
    constexpr std::string_view Joint = " / ";
    std::vector<std::string> names;
    size_t start = 0;
    while (true) {
        const size_t joint = displayName.find(Joint, start);
        // At the last part `joint` is npos, and substr cuts the huge length to what is left. "A /
        // B" gives "A" and then, from position 4, "B"; a name without the joint gives itself.
        const std::string_view part = TrimBlanks(displayName.substr(start, joint - start));
        if (!part.empty())
            names.emplace_back(part);
        if (joint == std::string_view::npos)
            break;
        start = joint + Joint.size();
    }
    return names;
}

bool NotesPlaceInZone(std::string_view notes, std::string_view zone)
{
    if (zone.empty())
        return false;
    for (size_t at = notes.find(zone); at != std::string_view::npos; at = notes.find(zone, at + 1)) {
        // The zone must open the notes or follow ". ", and " (" must come right after it. So "Bay"
        // is found in "Cave. Bay (1, 2)" but not in "North Bay (1, 2)", where a longer name merely
        // ends in it.
        const bool starts = at == 0 || (at >= 2 && notes.substr(at - 2, 2) == ". ");
        if (starts && notes.substr(at + zone.size()).starts_with(" ("))
            return true;
    }
    return false;
}

BadgeCatalog::BadgeCatalog(BadgeDatabase& data)
{
    data.OpenDatabase();
    Query& query = data.badgeRows;
    // The query object belongs to `data` and may still hold an earlier result, so it is closed
    // before it gets a new statement.
    query.Close();
    query.SetStatement("select Badge,DisplayName,Type,Description,Notes from badges");
    query.Open();
    std::set<std::string> zoneSeen;
    try {
        for (query.First(); !query.Eof(); query.Next()) {
            CatalogBadge& badge = badges_.emplace_back();
            badge.key = query.FieldText("Badge");
            badge.displayName = query.FieldText("DisplayName");
            badge.type = query.FieldText("Type");
            badge.description = query.FieldText("Description");
            badge.notes = query.FieldText("Notes");
            // For an Exploration badge the description is the zone's name. Zones are told apart by
            // exact spelling and kept in the order first met.
            if (badge.type == "Exploration" && zoneSeen.insert(badge.description).second)
                zones_.push_back(badge.description);
        }
    } catch (...) {
        // The query outlives this constructor, so it must not stay open when reading a row throws.
        query.Close();
        throw;
    }
    query.Close();
}

std::vector<std::string> BadgeCatalog::DisplayNamesFor(std::string_view name) const
{
    const std::string wanted = FoldCase(name);
    std::vector<std::string> names;
    std::set<std::string> seen;
    // One name can stand for several badges, as when two display names share a part, so the search
    // goes on after a match.
    for (const auto& badge : badges_) {
        bool match = FoldCase(badge.key) == wanted || FoldCase(badge.displayName) == wanted;
        if (!match)
            for (const auto& alternate : AlternateNames(badge.displayName))
                match = match || FoldCase(alternate) == wanted;
        if (match && seen.insert(badge.displayName).second)
            names.push_back(badge.displayName);
    }
    return names;
}

std::string BadgeCatalog::ZoneNamed(std::string_view name) const
{
    const std::string wanted = FoldCase(name);
    for (const auto& zone : zones_)
        if (FoldCase(zone) == wanted)
            return zone;
    // An empty string tells the caller that no zone has this name.
    return {};
}

std::vector<ZoneBadge> BadgeCatalog::ZoneBadges(const std::string& zone) const
{
    std::vector<ZoneBadge> found;
    // Shared by both loops: a display name listed as an Exploration badge is not listed again as a
    // History badge.
    std::set<std::string> seen;
    for (const auto& badge : badges_)
        if (badge.type == "Exploration" && badge.description == zone && seen.insert(badge.displayName).second)
            found.push_back({badge.displayName, badge.type, badge.notes, MissingPlaceLine(badge.displayName, badge.notes)});
    // History badges use the fields the other way round: the notes name the zones and the
    // description is passed on for the place line.
    for (const auto& badge : badges_)
        if (badge.type == "History" && NotesPlaceInZone(badge.notes, zone) && seen.insert(badge.displayName).second)
            found.push_back({badge.displayName, badge.type, badge.description,
                             MissingPlaceLine(badge.displayName, badge.description)});
    return found;
}

void BadgeCatalog::AddBadgeNames(std::vector<std::string>& names, std::set<std::string>& seen, bool withKeys) const
{
    for (const auto& badge : badges_) {
        // The whole display name goes in before its parts; for a name without a joint the part is
        // the same text and is dropped as a duplicate.
        AddOnce(names, seen, badge.displayName);
        for (const auto& alternate : AlternateNames(badge.displayName))
            AddOnce(names, seen, alternate);
        if (withKeys)
            AddOnce(names, seen, badge.key);
    }
}

std::vector<BadgeCatalog::CompletionEntry> BadgeCatalog::CompletionEntries() const
{
    std::vector<CompletionEntry> entries;
    std::vector<std::string> zones;
    std::set<std::string> seenZones;
    for (const auto& zone : zones_)
        AddOnce(zones, seenZones, zone);
    // Zones come before badges, each marked true. A zone and a badge of the same name both stay,
    // since each group has its own set.
    for (auto& zone : zones)
        entries.push_back({std::move(zone), true});
    std::vector<std::string> names;
    std::set<std::string> seen;
    AddBadgeNames(names, seen, /*withKeys=*/false);
    for (auto& name : names)
        entries.push_back({std::move(name), false});
    return entries;
}

std::vector<std::string> BadgeCatalog::ClosestBadgeNames(std::string_view name, size_t count) const
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    // Keys take part here, unlike in the completion entries, so a mistyped key finds its
    // neighbours too.
    AddBadgeNames(names, seen, /*withKeys=*/true);
    return ClosestNames(names, name, count);
}

std::vector<std::string> BadgeCatalog::ClosestZones(std::string_view name, size_t count) const
{
    return ClosestNames(zones_, name, count);
}

} // namespace hl
