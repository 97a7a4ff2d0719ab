// Keeps every window of the program on the screen it opens on. A window
// larger than the screen's free area (at a scale factor of 2 the main window,
// designed for 845 x 550 pixels, needs 1690 x 1100 screen pixels) is shrunk
// to fit it, and no window is placed with a part of it, its title bar
// included, off that area. Installed on the application, it fits the size of
// each window as the window is shown, and its place once the window system
// has put its frame around it.
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

namespace hl::gui {

class ScreenFit : public QObject {
    Q_OBJECT
public:
    // Installs itself on the application.
    explicit ScreenFit(QObject* parent = nullptr);
    ~ScreenFit() override;

    // Where a window whose client area is `client` and whose frame adds
    // `frame` around it goes so that the frame lies inside `available`: no
    // larger than that area, moved no further than needed.
    static QRect Fit(QRect client, QMargins frame, QRect available);

    // Before `window` is first shown: shrinks it to fit the screen it will
    // open on and centres it there.
    static void PlaceCentred(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void FitOnShow(QWidget& window);
    static void FitInFrame(QWidget& window);
};

} // namespace hl::gui
