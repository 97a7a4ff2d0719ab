#include "widgets/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace hl::gui {

namespace {

// Marks a window shown but not yet seen in its frame.
constexpr const char* AwaitingFrameProperty = "screenFitAwaitingFrame";

bool IsFramedWindow(const QWidget& widget)
{
    if (!widget.isWindow())
        return false;
    const Qt::WindowType type = widget.windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool;
}

QMargins FrameOf(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

// The frame the window system will put around `window`: its own when it had
// one before, else that of the window it belongs to or of any other window
// on screen (all of them get the same frame), else none.
QMargins ExpectedFrame(const QWidget& window)
{
    if (const QMargins own = FrameOf(window); !own.isNull())
        return own;
    if (const QWidget* parent = window.parentWidget()) {
        if (const QMargins framed = FrameOf(*parent->window()); !framed.isNull())
            return framed;
    }
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other->isVisible() && IsFramedWindow(*other)) {
            if (const QMargins framed = FrameOf(*other); !framed.isNull())
                return framed;
        }
    }
    return {};
}

// The screen a window opens on: that of the window it belongs to, else the
// one at the window's place.
QScreen* OpeningScreen(const QWidget& window)
{
    if (const QWidget* parent = window.parentWidget()) {
        if (QScreen* screen = parent->window()->screen())
            return screen;
    }
    if (QScreen* screen = QGuiApplication::screenAt(window.geometry().center()))
        return screen;
    return window.screen();
}

// Lets `window` take `size` even when its minimum was larger.
void ShrinkTo(QWidget& window, QSize size)
{
    if (size == window.size())
        return;
    window.setMinimumSize(window.minimumSize().boundedTo(size));
    window.resize(size);
}

QRect ClientFromFrame(QRect frameRect, QMargins frame) { return frameRect.marginsRemoved(frame); }

} // namespace

ScreenFit::ScreenFit(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

ScreenFit::~ScreenFit() { qApp->removeEventFilter(this); }

QRect ScreenFit::Fit(QRect client, QMargins frame, QRect available)
{
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    const QSize size(std::max(1, std::min(client.width(), available.width() - frameWidth)),
                     std::max(1, std::min(client.height(), available.height() - frameHeight)));
    QRect outer(client.topLeft() - QPoint(frame.left(), frame.top()), size.grownBy(frame));
    // The right and bottom edges first, so that the top left corner (the
    // title bar and the window's first controls) wins when both cannot fit.
    outer.moveRight(std::min(outer.right(), available.right()));
    outer.moveBottom(std::min(outer.bottom(), available.bottom()));
    outer.moveLeft(std::max(outer.left(), available.left()));
    outer.moveTop(std::max(outer.top(), available.top()));
    return ClientFromFrame(outer, frame);
}

void ScreenFit::PlaceCentred(QWidget& window)
{
    const QScreen* screen = OpeningScreen(window);
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = ExpectedFrame(window);
    QRect outer(QPoint(), Fit(window.geometry(), frame, available).size().grownBy(frame));
    outer.moveCenter(available.center());
    ShrinkTo(window, outer.size().shrunkBy(frame));
    window.move(outer.topLeft());
}

void ScreenFit::FitOnShow(QWidget& window)
{
    // Only the size: a window moved while it is being shown would take
    // clicks at a place where it is not. A dialog places itself over its
    // window, on the screen, after this; a window that sticks out anyway
    // is moved once it is on the screen.
    const QScreen* screen = OpeningScreen(window);
    if (screen == nullptr)
        return;
    ShrinkTo(window, Fit(window.geometry(), ExpectedFrame(window), screen->availableGeometry()).size());
    window.setProperty(AwaitingFrameProperty, true);
}

void ScreenFit::FitInFrame(QWidget& window)
{
    window.setProperty(AwaitingFrameProperty, QVariant());
    const QRect client = window.geometry();
    const QScreen* screen = QGuiApplication::screenAt(client.center());
    if (screen == nullptr)
        screen = OpeningScreen(window);
    if (screen == nullptr)
        return;
    const QMargins frame = FrameOf(window);
    const QRect fitted = Fit(client, frame, screen->availableGeometry());
    if (fitted == client)
        return;
    ShrinkTo(window, fitted.size());
    window.move(fitted.topLeft() - QPoint(frame.left(), frame.top()));
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        // A window shown again by the window system (restored from an icon)
        // stays where the user left it.
        if (event->spontaneous())
            break;
        if (auto* widget = qobject_cast<QWidget*>(watched); widget != nullptr && IsFramedWindow(*widget))
            FitOnShow(*widget);
        break;
    case QEvent::Expose:
        if (auto* handle = qobject_cast<QWindow*>(watched); handle != nullptr && handle->isExposed()) {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->windowHandle() == handle && widget->property(AwaitingFrameProperty).toBool())
                    FitInFrame(*widget);
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace hl::gui
