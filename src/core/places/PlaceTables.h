// The zones worth a trip and a zone's route as lines of text (columns
// padded to their widest cell) and as tables for spreadsheets.
#pragma once

#include "places/ZoneRoute.h"
#include "places/ZoneStops.h"
#include "text/Csv.h"

#include <string>
#include <vector>

namespace hl {

// A coordinate as the game's /loc shows it: whole numbers without a point,
// others with the fewest digits that give them back.
std::string CoordinateText(double value);
// A distance in game units with one decimal (one too large for that, or
// not a number, as CoordinateText writes it).
std::string DistanceText(double value);

// Game units are the game's feet (as /loc counts them); the data's notes
// speak of yards.
inline constexpr double UnitsPerYard = 3;
// "1234.5 game units (412 yards)".
std::string LengthText(double units);

// "Zones worth a trip for NAME: ..." then a line per zone; one line saying
// so when the character lacks nothing that has a place.
std::vector<std::string> TripZoneLines(const std::string& character, const std::vector<TripZone>& zones);
// Zone, Exploration requirements, Plaques, Badges, Requirements.
CsvTable TripZoneTable(const std::vector<TripZone>& zones);

// "River Rat: 8 of 19 places here; 11 in Imperial City, Neutropolis".
std::string ElsewhereText(const Elsewhere& badge);

// A line on the route (zone, stops, length, whether it is the shortest,
// the start point), the stops as a padded table (a plaque's text after its
// row), the stops without coordinates, then the badges with requirements
// in other zones.
std::vector<std::string> RouteLines(const ZoneRoute& route);
// Stop, Name, Type (what stands there), Map (the place's label on the
// community maps), X, Y, Z, Distance, Total: the
// route's stops, then the stops without coordinates with no number, no
// coordinates and no distances.
CsvTable RouteTable(const ZoneRoute& route);

} // namespace hl
