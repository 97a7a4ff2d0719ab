#include "characters/PlaceBeside.h"

#include <algorithm>

namespace hl::gui {

namespace {

// The top of a frame of `height` that starts level with `top`, kept inside
// `available`.
int TopInside(int top, int height, QRect available)
{
    return std::clamp(top, available.top(), std::max(available.top(), available.bottom() + 1 - height));
}

} // namespace

QRect PlaceBeside(QRect main, int buttonsBottom, QSize wanted, QSize least, QRect available)
{
    const QSize size = wanted.boundedTo(available.size()).expandedTo(least);
    const int rightRoom = available.right() - main.right();
    const int leftRoom = main.left() - available.left();
    if (rightRoom >= least.width() || leftRoom >= least.width()) {
        const bool right = rightRoom >= least.width();
        const int width = std::min(size.width(), right ? rightRoom : leftRoom);
        const int x = right ? main.right() + 1 : main.left() - width;
        return {x, TopInside(main.top(), size.height(), available), width, size.height()};
    }
    // Below the buttons: as high as the room there allows.
    const int top = std::min(buttonsBottom + 1, available.bottom() + 1 - least.height());
    const int height = std::clamp(available.bottom() + 1 - top, least.height(), size.height());
    const int x = std::clamp(main.left(), available.left(), std::max(available.left(), available.right() + 1 - size.width()));
    return {x, std::max(top, available.top()), size.width(), height};
}

} // namespace hl::gui
