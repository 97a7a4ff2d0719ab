// A start point as a player writes it: the three numbers that the game's
// /loc shows, separated by commas or blanks ("-1200, 35.5, 880" or
// "-1200 35.5 880"), each in game range (InGameRange).
#pragma once

#include "places/ShortestPath.h"

#include <optional>
#include <string>
#include <string_view>

namespace hl {

// The point, or nothing with `problem` saying what is wrong with the text.
std::optional<Point> ParseStartPoint(std::string_view text, std::string& problem);

} // namespace hl
