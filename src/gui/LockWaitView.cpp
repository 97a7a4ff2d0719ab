/*
 * Puts up a busy cursor and a notice during a wait, with waiting_ recording that both are up, so
 * DoneWaiting does nothing when no wait is on.
 */
#include "LockWaitView.h"

#include "GuiText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>

namespace hl::gui {

LockWaitView::LockWaitView(QWidget* parent) : notice_(parent, Qt::Tool)
{
    notice_.setObjectName(QStringLiteral("LockWait"));
    notice_.setWindowTitle(QStringLiteral("Waiting"));
    notice_.setMargin(12);
    // Not modal: the wait lets no user input in anyway.
    notice_.setWindowModality(Qt::NonModal);
}

// A view destroyed in mid-wait still gives the cursor back.
LockWaitView::~LockWaitView() { DoneWaiting(); }

void LockWaitView::WaitingFor(const std::string& directory)
{
    // Qt stacks override cursors, so a repeated call must not push another: DoneWaiting restores
    // just one.
    if (!waiting_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    waiting_ = true;
    notice_.setText(QStringLiteral("Waiting for another import into \"%1\" to finish\u2026").arg(ToQString(directory)));
    notice_.adjustSize();
    notice_.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LockWaitView::StillWaiting() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void LockWaitView::DoneWaiting()
{
    if (!waiting_)
        return;
    waiting_ = false;
    notice_.hide();
    QApplication::restoreOverrideCursor();
}

} // namespace hl::gui
