// Honor Ledger's own pictures: the application icon (a ledger with a badge
// medal) and the pictures of the scan and Watch buttons, drawn as SVG art in
// resources/ and built into the program as PNG files rendered from it by
// scripts/render-icons.sh, one per size, so that each screen scale gets a
// pixmap drawn for it instead of a small one stretched.
#pragma once

#include <QIcon>

#include <array>

namespace hl::gui {

// The sizes in which the application icon is drawn.
inline constexpr std::array<int, 6> ApplicationIconSizes = {256, 128, 64, 48, 32, 16};
// The scan button's picture is 16 x 16 pixels on the screen: drawn for the
// scales 1, 1.25, 1.5, 1.75, 2, 2.5, 3 and 4.
inline constexpr int ScanPictureSize = 16;
inline constexpr std::array<int, 8> ScanPictureSizes = {16, 20, 24, 28, 32, 40, 48, 64};

QIcon ApplicationIcon();
// With an alpha channel; ScanPictureSize at scale 1.
QIcon ScanPicture();
// The Watch button's picture, of the scan button's sizes.
QIcon WatchPicture();

} // namespace hl::gui
