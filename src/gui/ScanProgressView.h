// The progress window of the new chat log scan. The scan runs on the user
// interface thread; after each file the window shows how far it got and
// repaints the program (user input waits, to be dropped when the scan is
// over), so a scan of years of chat logs never looks frozen.
#pragma once

#include "chatlog/ChatLogScan.h"

#include <QProgressDialog>

namespace hl::gui {

class ScanProgressView {
public:
    // Steps of the progress bar for the whole scan.
    static constexpr int Steps = 1000;

    explicit ScanProgressView(QWidget* parent);

    // Shows `progress` and lets the window system repaint.
    void Update(const ScanProgress& progress);
    ScanProgressCallback Callback();

    QProgressDialog& Dialog() { return dialog_; }

private:
    QProgressDialog dialog_;
};

// The width that a window's title bar needs to show its whole title beside
// the window system's buttons (in the bold face of the window's font).
int TitleBarWidth(const QWidget& window);

// The bar position for `progress` on a scale of 0 to `steps`: by bytes when
// the files' sizes are known, else by files.
int ProgressStep(const ScanProgress& progress, int steps);

} // namespace hl::gui
