// Where the Characters window opens again at the place it was left: on the
// screen it stood on when that screen is still there, moved and shrunk no
// more than needed to lie inside it; nowhere when no present screen holds
// the place (a screen unplugged since), so that the window opens where it
// would the first time.
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>

#include <optional>

namespace hl::gui {

// The client area for a window left with client area `kept` and a frame of
// `frame` around it, given the free areas of the screens present.
std::optional<QRect> KeptPlace(QRect kept, QMargins frame, const QList<QRect>& available);

} // namespace hl::gui
