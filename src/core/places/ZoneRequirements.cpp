/*
 * Gets each character's count by running ZoneStops over the badges it holds and taking the number
 * of stops. Characters of one morality share one narrowed catalog, made when the first of them
 * comes up.
 */
#include "places/ZoneRequirements.h"

#include "places/PlaceCatalog.h"
#include "places/ZoneStops.h"
#include "text/BadgeList.h"

#include <map>

namespace hl {

void CountZoneRequirements(const Roster& roster, const PlaceCatalog& places, ZoneNeeds& answer)
{
    // The name-to-number map turned round, so that a held number finds its name; numbers past the
    // end are skipped.
    std::vector<std::string> folded(roster.names->numbers.size());
    for (const auto& [name, number] : roster.names->numbers)
        if (number < folded.size())
            folded[number] = name;
    std::map<std::string, PlaceCatalog> byMorality;
    for (auto& character : answer.characters) {
        const RosterRow& row = roster.rows[character.row];
        auto it = byMorality.find(row.morality);
        if (it == byMorality.end())
            it = byMorality
                     .emplace(row.morality, row.morality.empty() ? places : places.EarnableBy(*roster.reach, row.morality))
                     .first;
        // BadgeList works on names, as ZoneStops asks it by display name.
        std::vector<std::string> entries;
        for (const auto number : row.held)
            if (number < folded.size())
                entries.push_back(folded[number]);
        BadgeList held;
        held.Assign(entries);
        character.requirements = static_cast<int>(ZoneStops(it->second, held, answer.zone).size());
    }
}

} // namespace hl
