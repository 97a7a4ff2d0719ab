// A checklist to carry into the game: every zone worth a trip for a
// character, most requirements first, each with its route (the stops in
// order, their map numbers, what stands there, the /thumbtack command that
// sets the game's waypoint there), as plain text or as one self-contained
// HTML page that reads well on a phone (no script, nothing fetched, one
// column under 500 px wide, the character's name and the date on top).
#pragma once

#include "places/PlaceCatalog.h"
#include "places/ZoneRoute.h"
#include "places/ZoneStops.h"

#include <string>
#include <vector>

namespace hl {

class BadgeList;

struct ChecklistZone {
    TripZone trip;
    ZoneRoute route;
};

// The zones worth a trip for the character whose list is `held`, each with
// its route from the best stop.
std::vector<ChecklistZone> BuildChecklist(const PlaceCatalog& catalog, const BadgeList& held);

// "/thumbtack X Y Z" for the place the route takes.
std::string ThumbtackCommand(const Point& at);

std::vector<std::string> ChecklistLines(const std::string& character, const std::string& date,
                                        const std::vector<ChecklistZone>& zones);
std::string ChecklistHtml(const std::string& character, const std::string& date,
                          const std::vector<ChecklistZone>& zones);

} // namespace hl
