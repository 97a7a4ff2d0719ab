// The progress window of the new chat log scan. The scan runs on the user
// interface thread; after a file, at most every UpdateInterval, the window
// shows how far it got and lets the program repaint and take the input meant
// for this window (other input is dropped by the scan's BusyScope), so a scan
// of years of chat logs never looks frozen and costs little more than the
// reading. Its Cancel button, or Escape, asks the scan to stop after the file
// under way.
//
// A walk through the program that must click during a scan sets
// HONORLEDGER_SCAN_HOLD to a file name: the scan then stops before its last
// file, its window up, until that file exists (or Cancel is pressed).
#pragma once

#include "import/ChatLogScan.h"
#include "host/CancelRequest.h"

#include <QElapsedTimer>

#include <functional>
#include <QProgressDialog>

class QPushButton;

namespace hl::gui {

class ScanProgressView : public CancelRequest {
public:
    // Steps of the progress bar for the whole scan.
    static constexpr int Steps = 1000;
    // The least time between two updates of the window, in milliseconds.
    static constexpr int UpdateInterval = 50;

    explicit ScanProgressView(QWidget* parent);

    // The same window for a long import that cannot stop half way (a
    // Badger export of many characters): its title, its line while it runs
    // ("%1 of %2" filled in) and at its end ("%1"), and no Cancel button.
    void ForImport(const QString& title, const QString& underWay, const QString& done);

    // Shows `progress` and lets the window system repaint: at the start, at
    // the end, and otherwise when UpdateInterval has passed since the last
    // time.
    void Update(const ScanProgress& progress);
    ScanProgressCallback Callback();

    // Called before each update of the window (the pane takes in the lines
    // it held back).
    void BeforeUpdate(std::function<void()> hook) { beforeUpdate_ = std::move(hook); }

    // Whether Cancel (or Escape) was pressed.
    bool CancelRequested() override { return cancelled_; }

    QProgressDialog& Dialog() { return dialog_; }
    QPushButton* cancelButton;

private:
    void Cancel();
    void HoldUntilReleased(const ScanProgress& progress);

    QProgressDialog dialog_;
    QElapsedTimer sinceUpdate_;
    std::function<void()> beforeUpdate_;
    bool cancelled_ = false;
    bool cancellable_ = true;
    QString underWay_ = QStringLiteral("Reading chat log file %1 of %2");
    QString done_ = QStringLiteral("Read %1 chat log files");
    QString holdFile_;
};

// The width that a window's title bar needs to show its whole title beside
// the window system's buttons (in the bold face of the window's font).
int TitleBarWidth(const QWidget& window);

// The bar position for `progress` on a scale of 0 to `steps`: by bytes when
// the files' sizes are known, else by files.
int ProgressStep(const ScanProgress& progress, int steps);

} // namespace hl::gui
