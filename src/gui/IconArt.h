// Honor Ledger's own pictures: the application icon (a ledger with a badge
// medal) and the 16 x 16 picture of the scan button, drawn from the SVG
// files built into the program.
#pragma once

#include <QIcon>
#include <QPixmap>

#include <array>

namespace hl::gui {

// The sizes in which the application icon is drawn.
inline constexpr std::array<int, 6> ApplicationIconSizes = {256, 128, 64, 48, 32, 16};

QIcon ApplicationIcon();
// 16 x 16 pixels with an alpha channel.
QPixmap ScanPicture();
// The Watch button's picture, 16 x 16 pixels with an alpha channel.
QPixmap WatchPicture();

} // namespace hl::gui
