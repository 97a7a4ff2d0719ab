#include "widgets/BusyScope.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace hl::gui {

namespace {

int activeScopes = 0;

} // namespace

bool IsUserInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        // From the window system: the user's click on a close box.
        return event.spontaneous();
    default:
        return false;
    }
}

BusyScope::BusyScope()
{
    ++activeScopes;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::instance()->installEventFilter(this);
}

BusyScope::~BusyScope()
{
    // Input made during the action may still wait in the queues of the
    // program and of the window system: deliver it now, to the filter.
    QGuiApplication::sync();
    QCoreApplication::instance()->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
    --activeScopes;
}

bool BusyScope::Active() { return activeScopes > 0; }

bool BusyScope::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsUserInput(*event))
        return QObject::eventFilter(watched, event);
    if (allowed_ != nullptr) {
        for (const QObject* o = watched; o != nullptr; o = o->parent()) {
            if (o == allowed_)
                return QObject::eventFilter(watched, event);
        }
        // The window system's own part of the allowed window.
        if (watched == allowed_->windowHandle())
            return QObject::eventFilter(watched, event);
    }
    // A window the user asked to close stays open; the user can close it
    // afterwards.
    event->ignore();
    return true;
}

} // namespace hl::gui
