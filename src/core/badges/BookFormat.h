// How the badge page and the command line write a badge's parts: who sees
// a name, coordinates, the game's /thumbtack command, a requirement.
#pragma once

#include "badges/BadgeBook.h"

#include <string>

namespace hl {

// "heroes", "villains, women", "everyone".
std::string SeenByText(const BadgeNameVariant& name);
// "x, y, z" rounded to whole numbers.
std::string CoordinatesText(const Coordinates& at);
// "/thumbtack x y z" (whole numbers), the command that puts a marker there.
std::string ThumbtackCommand(const Coordinates& at);
// A requirement as a line: its text or badge name, its zone and map number,
// how many.
std::string RequirementText(const BookRequirement& requirement, const std::string& name);
// A place as a line: zone, map number, coordinates, what stands there.
std::string PlaceText(const BookPlace& place);

} // namespace hl
