/*
 * Sorts a roster's rows by whether their lists hold a badge, or by which of a zone's badges they
 * lack, and turns the answers into text. Both queries walk the rows in name order and store row
 * indexes, not copies of rows, so the line functions must get the same roster with its rows
 * unmoved. A zone answer leaves its requirements unset here, and ZoneNeedsLines words its lines by
 * whether they have been filled in since.
 */
#include "roster/WhoNeeds.h"

#include "text/BadgeList.h"
#include "text/TextLines.h"

#include <algorithm>
#include <numeric>

namespace hl {

namespace {

std::string NamesOf(const Roster& roster, const std::vector<size_t>& rows)
{
    if (rows.empty())
        return "nobody";
    std::vector<std::string> names;
    for (size_t row : rows)
        names.push_back(roster.rows[row].name);
    return JoinWith(names, ", ");
}

// The roster's row indexes by character name, ignoring case (rows of one
// name in the roster's order).
std::vector<size_t> ByName(const Roster& roster)
{
    // Keys are built once per row, so the sort does not fold a name again at each comparison. They
    // stay in roster order while only the indexes move: rows "Zed", "abe", "Abe" give 1, 2, 0.
    std::vector<std::string> keys;
    keys.reserve(roster.rows.size());
    for (const auto& row : roster.rows)
        keys.push_back(BadgeCompareKey(row.name));
    std::vector<size_t> order(roster.rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    return order;
}

} // namespace

std::vector<BadgeHolders> WhoNeedsBadge(const Roster& roster, const BadgeCatalog& catalog, std::string_view name)
{
    std::vector<BadgeHolders> answers;
    const std::vector<size_t> byName = ByName(roster);
    for (auto& displayName : catalog.DisplayNamesFor(name)) {
        BadgeHolders& answer = answers.emplace_back();
        for (size_t i : byName) {
            const RosterRow& row = roster.rows[i];
            // The order of the tests matters. A list that could not be read must not pass for one
            // that lacks the badge, and a holder counts even when its morality could not earn it.
            // A row that neither holds the badge nor can earn it lands in no group, so the three
            // may add up to fewer than the roster's rows.
            if (!row.Readable())
                answer.unreadable.push_back(i);
            else if (roster.Holds(row, displayName))
                answer.have.push_back(i);
            else if (roster.reach->Earnable(displayName, row.morality))
                answer.lack.push_back(i);
        }
        // Moved only now, because the loop over the rows still reads the name.
        answer.displayName = std::move(displayName);
    }
    return answers;
}

ZoneNeeds WhoNeedsZone(const Roster& roster, const BadgeCatalog& catalog, std::string_view name)
{
    ZoneNeeds answer;
    answer.zone = catalog.ZoneNamed(name);
    if (answer.zone.empty())
        return answer;
    const std::vector<ZoneBadge> badges = catalog.ZoneBadges(answer.zone);
    for (size_t i : ByName(roster)) {
        const RosterRow& row = roster.rows[i];
        if (!row.Readable()) {
            answer.unreadable.push_back(i);
            continue;
        }
        // Added even when it will lack nothing, so that ZoneNeedsLines can say so by name.
        auto& character = answer.characters.emplace_back();
        character.row = i;
        for (const auto& badge : badges)
            if (!roster.Holds(row, badge.displayName) && roster.reach->Earnable(badge.displayName, row.morality))
                character.lacking.push_back(badge);
    }
    return answer;
}

std::vector<std::string> BadgeHoldersLines(const Roster& roster, const std::vector<BadgeHolders>& answers)
{
    std::vector<std::string> lines;
    for (const auto& answer : answers) {
        lines.push_back(answer.displayName);
        lines.push_back(" Needs it: " + NamesOf(roster, answer.lack));
        lines.push_back(" Has it: " + NamesOf(roster, answer.have));
        if (!answer.unreadable.empty())
            lines.push_back(" List not readable: " + NamesOf(roster, answer.unreadable));
    }
    return lines;
}

std::vector<std::string> ZoneNeedsLines(const Roster& roster, const ZoneNeeds& answer)
{
    std::vector<std::string> lines{answer.zone};
    for (const auto& character : answer.characters) {
        const std::string& name = roster.rows[character.row].name;
        // Requirements that were not counted weigh as zero here. A character with no badge to get
        // but two requirements still gets a full line: "needs 0 badges, 2 requirements to meet
        // here".
        if (character.lacking.empty() && character.requirements.value_or(0) == 0) {
            lines.push_back(" " + name + ": needs none of them");
            continue;
        }
        std::string line = " " + name + ": needs " + std::to_string(character.lacking.size());
        // The noun is needed only to tell badges from requirements: three lacking badges read
        // "needs 3" when nothing was counted, and "needs 3 badges, 1 requirement to meet here"
        // otherwise.
        if (character.requirements)
            line += character.lacking.size() == 1 ? " badge" : " badges";
        if (character.requirements)
            line += ", " + std::to_string(*character.requirements)
                    + (*character.requirements == 1 ? " requirement" : " requirements") + " to meet here";
        lines.push_back(line);
        for (const auto& badge : character.lacking)
            lines.push_back(badge.line);
    }
    if (!answer.unreadable.empty())
        lines.push_back(" List not readable: " + NamesOf(roster, answer.unreadable));
    return lines;
}

} // namespace hl
