// Writes the badge table into a new SQLite file: table "badges" with the
// columns the program reads (Badge, DisplayName, Type, Description, Notes, X,
// Y, Z) and the bundle's extras (BundleKey, SetTitleIds, Alignment, Sex),
// with indexes on Badge, DisplayName and Type; and table "gameids" (GameId,
// primary key, letter case ignored; Badge, a key of the badge table); and
// table "places" (Badge, a key of the badge table; Zone; X, Y, Z, NULL when
// unknown; Kind; Text), with indexes on Badge and Zone. The file is built beside the
// target and renamed over it at the end, so a failure never leaves half a
// database where the program looks for one.
#pragma once

#include "BundleConversion.h"

#include <string>
#include <vector>

namespace hl::convert {

// Throws EngineError carrying SQLite's message when the file cannot be written.
void WriteBadgeTable(const std::string& path, const std::vector<BadgeTableRow>& rows,
                     const std::vector<GameIdRow>& gameIds = {}, const std::vector<PlaceRow>& places = {});

} // namespace hl::convert
