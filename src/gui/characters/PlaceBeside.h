// Where the Characters window opens: beside the main window when the screen
// has room for it there, otherwise below the main window's row of buttons,
// so that those stay in view.
#pragma once

#include <QRect>
#include <QSize>

namespace hl::gui {

// The frame of a window that wants a frame of `wanted` (and can do with no
// less than `least`) next to the main window's frame `main`, inside the
// screen's free area `available`: to the right of `main`, else to its left,
// where a frame of at least `least` fits beside it, as tall as `main` allows
// and no larger than wanted; otherwise its top just below `buttonsBottom`
// (the lowest screen row of the main window's buttons), as large as fits
// below it, and no higher than `least` needs.
QRect PlaceBeside(QRect main, int buttonsBottom, QSize wanted, QSize least, QRect available);

} // namespace hl::gui
