// The badge icons of the badge table, read from a folder that holds the
// package's badge images (src/main/resources/images/badges of the package
// versions that ship them).
#pragma once

#include "BundleConversion.h"

#include <string>
#include <vector>

namespace hl::convert {

// The PNG of every icon path the badge rows and the icon variants name,
// each once, in the order they first name them. A path with no PNG file
// below `folder` is left out and the rows naming it get an empty Icon, with
// a warning per path. With an empty `folder` no icon is read and every Icon
// is emptied.
std::vector<IconRow> ReadIcons(const std::string& folder, Conversion& conversion);

} // namespace hl::convert
