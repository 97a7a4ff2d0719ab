#include "mainwindow/LockWaitView.h"

#include "widgets/GuiText.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRect>

namespace hl::gui {

LockWaitView::LockWaitView(QWidget* parent) : notice_(parent, Qt::Tool)
{
    notice_.setObjectName(QStringLiteral("LockWait"));
    notice_.setWindowTitle(QStringLiteral("Waiting"));
    notice_.setMargin(12);
    // Not modal: the wait lets no user input in anyway.
    notice_.setWindowModality(Qt::NonModal);
}

LockWaitView::~LockWaitView() { DoneWaiting(); }

void LockWaitView::WaitingFor(const std::string& directory)
{
    if (!busy_)
        busy_.emplace();
    notice_.setText(QStringLiteral("Waiting for another import into \"%1\" to finish\u2026").arg(ToQString(directory)));
    notice_.adjustSize();
    // Over the middle of the window it belongs to (kept on the screen as
    // every window), not where the window system would put a new window.
    if (const QWidget* parent = notice_.parentWidget()) {
        QRect place(QPoint(), notice_.size());
        place.moveCenter(parent->window()->geometry().center());
        notice_.move(place.topLeft());
    }
    notice_.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LockWaitView::StillWaiting() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void LockWaitView::DoneWaiting()
{
    if (!busy_)
        return;
    notice_.hide();
    // Drops the input made during the wait and gives the cursor back.
    busy_.reset();
}

} // namespace hl::gui
