// Writes the badge table into a new SQLite file: table "badges" with the
// columns the program reads (Badge, DisplayName, Type, Description, Notes, X,
// Y, Z) and the bundle's extras (BundleKey, SetTitleIds, Alignment, Sex,
// Moralities, InTotals, Released, BadgeText, Effect, Links, Icon), with
// indexes on Badge, DisplayName, Type and BundleKey; table "gameids"
// (GameId, primary key, letter case ignored; Badge, a key of the badge
// table); table "places" (Badge, a key of the badge table; Zone; X, Y, Z,
// NULL when unknown; Kind; Text), with indexes on Badge and Zone; table
// "requirements" (the columns of RequirementRow; Badge a BundleKey of the
// badge table; X, Y, Z and Count NULL when unknown), with indexes on Badge
// and Zone; table "badgeicons" (Badge, a BundleKey; Alignment; Sex; Icon:
// the icon variants of the badges whose icon differs by alignment or sex);
// and table "icons" (Path, primary key, as badges.Icon names it; Png, the
// image's bytes). The file is built beside the
// target and renamed over it at the end, so a failure never leaves half a
// database where the program looks for one.
#pragma once

#include "BundleConversion.h"

#include <string>
#include <vector>

namespace hl::convert {

// Throws EngineError carrying SQLite's message when the file cannot be written.
void WriteBadgeTable(const std::string& path, const std::vector<BadgeTableRow>& rows,
                     const std::vector<GameIdRow>& gameIds = {}, const std::vector<PlaceRow>& places = {},
                     const std::vector<RequirementRow>& requirements = {},
                     const std::vector<IconVariantRow>& iconVariants = {}, const std::vector<IconRow>& icons = {});

// The same with every table of the conversion.
void WriteBadgeTable(const std::string& path, const Conversion& conversion, const std::vector<IconRow>& icons);

} // namespace hl::convert
