#include "mainwindow/ScanProgressView.h"

#include "widgets/EnterKey.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace hl::gui {

int ProgressStep(const ScanProgress& progress, int steps)
{
    double fraction = 0;
    if (progress.bytesTotal > 0)
        fraction = static_cast<double>(progress.bytesDone) / static_cast<double>(progress.bytesTotal);
    else if (progress.filesTotal > 0)
        fraction = static_cast<double>(progress.filesDone) / static_cast<double>(progress.filesTotal);
    fraction = std::clamp(fraction, 0.0, 1.0);
    return static_cast<int>(fraction * steps);
}

int TitleBarWidth(const QWidget& window)
{
    // Window managers draw titles in a bold face, often a size larger than
    // the program's text.
    QFont font = window.font();
    font.setBold(true);
    const int text = QFontMetrics(font).horizontalAdvance(window.windowTitle()) * 5 / 4;
    // The window's icon and three buttons beside the title, each about as
    // wide as the title bar is high, and the space around them.
    const int buttons = 6 * window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return text + buttons;
}

ScanProgressView::ScanProgressView(QWidget* parent) : dialog_(parent)
{
    dialog_.setObjectName(QStringLiteral("ScanProgress"));
    dialog_.setWindowTitle(QStringLiteral("Read in all new chatlog files"));
    // Wide enough that the title bar shows the whole title.
    dialog_.setMinimumWidth(TitleBarWidth(dialog_));
    cancelButton = new QPushButton(QStringLiteral("Cancel"), &dialog_);
    cancelButton->setObjectName(QStringLiteral("ScanCancel"));
    PressOnEnter(*cancelButton);
    dialog_.setCancelButton(cancelButton);
    // Cancel (the button, Escape, the close box) asks the scan to stop; the
    // window stays until the scan has ended.
    QObject::disconnect(&dialog_, &QProgressDialog::canceled, &dialog_, &QProgressDialog::cancel);
    QObject::connect(&dialog_, &QProgressDialog::canceled, &dialog_, [this] { Cancel(); });
    // The dialog's Escape shortcut is made again with each cancel button, the
    // first one kept: two of them make Escape ambiguous, which cancels too.
    for (QShortcut* escape : dialog_.findChildren<QShortcut*>())
        QObject::connect(escape, &QShortcut::activatedAmbiguously, &dialog_, [this] { Cancel(); });
    dialog_.setRange(0, Steps);
    dialog_.setValue(0);
    holdFile_ = qEnvironmentVariable("HONORLEDGER_SCAN_HOLD");
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
    // A scan of a few files is over before the window would be worth showing.
    dialog_.setMinimumDuration(400);
    // Not modal: a modal progress dialog would handle every pending event,
    // user input included, in the middle of the scan. The input waits, and
    // the scan's BusyScope drops it when the scan ends.
    dialog_.setWindowModality(Qt::NonModal);
}

void ScanProgressView::ForImport(const QString& title, const QString& underWay, const QString& done)
{
    dialog_.setWindowTitle(title);
    dialog_.setMinimumWidth(TitleBarWidth(dialog_));
    underWay_ = underWay;
    done_ = done;
    cancellable_ = false;
    dialog_.setCancelButton(nullptr);
    cancelButton = nullptr;
}

void ScanProgressView::Cancel()
{
    if (cancelled_ || !cancellable_)
        return;
    cancelled_ = true;
    cancelButton->setEnabled(false);
    dialog_.setLabelText(QStringLiteral("Stopping after the file under way"));
}

void ScanProgressView::HoldUntilReleased(const ScanProgress& progress)
{
    if (beforeUpdate_)
        beforeUpdate_();
    dialog_.setValue(ProgressStep(progress, Steps));
    dialog_.show();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
        if (cancelled_ || QFileInfo::exists(holdFile_))
            loop.quit();
    });
    poll.start(20);
    loop.exec();
}

void ScanProgressView::Update(const ScanProgress& progress)
{
    if (!holdFile_.isEmpty() && progress.filesDone + 1 == progress.filesTotal)
        HoldUntilReleased(progress);
    const bool first = !sinceUpdate_.isValid();
    const bool last = progress.filesDone >= progress.filesTotal;
    if (!first && !last && sinceUpdate_.elapsed() < UpdateInterval)
        return;
    sinceUpdate_.start();
    if (beforeUpdate_)
        beforeUpdate_();
    if (cancelled_) {
        QCoreApplication::processEvents();
        return;
    }
    dialog_.setLabelText(underWay_.arg(std::min(progress.filesDone + 1, std::max<size_t>(progress.filesTotal, 1)))
                             .arg(progress.filesTotal));
    if (last && progress.filesTotal > 0)
        dialog_.setLabelText(done_.arg(progress.filesTotal));
    dialog_.setValue(ProgressStep(progress, Steps));
    // Input for other windows goes to the scan's BusyScope, which drops it.
    QCoreApplication::processEvents();
}

ScanProgressCallback ScanProgressView::Callback()
{
    return [this](const ScanProgress& progress) { Update(progress); };
}

} // namespace hl::gui
