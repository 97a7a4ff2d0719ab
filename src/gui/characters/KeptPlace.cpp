/*
 * Picks the screen that overlaps the framed window most and has ScreenFit fit the window to it.
 */
#include "characters/KeptPlace.h"

#include "widgets/ScreenFit.h"

namespace hl::gui {

std::optional<QRect> KeptPlace(QRect kept, QMargins frame, const QList<QRect>& available)
{
    if (!kept.isValid())
        return std::nullopt;
    // The screen that holds most of the window's frame.
    const QRect framed = kept.marginsAdded(frame);
    // Starting from area 0 with a strict comparison leaves best null without any overlap, and
    // gives a tie to the earlier screen.
    const QRect* best = nullptr;
    long long bestArea = 0;
    for (const QRect& area : available) {
        const QRect common = area.intersected(framed);
        const long long size = common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
        if (size > bestArea) {
            bestArea = size;
            best = &area;
        }
    }
    if (!best)
        return std::nullopt;
    return ScreenFit::Fit(kept, frame, *best);
}

} // namespace hl::gui
