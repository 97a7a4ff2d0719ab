/*
 * Writes two texts from the same list of plaques. PlaquesToRead counts them by zone, while
 * PlacesOfPlaques spells out each one in the given order. Both give an empty zone a wording of its
 * own.
 */
#include "HistoryPlaques.h"

#include "ListText.h"

#include "places/PlaceTables.h"

#include <map>

namespace hl::convert {

std::string PlaquesToRead(const std::vector<Plaque>& plaques)
{
    std::vector<std::string> zones;
    std::map<std::string, size_t> perZone;
    // The zones list records each zone at its first plaque, because perZone is sorted by name and
    // would lose that order. Zones B, A, B give the list B, A with counts 2 and 1.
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

std::string PlacesOfPlaques(const std::vector<Plaque>& plaques)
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

} // namespace hl::convert
