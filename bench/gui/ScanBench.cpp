// Times a first scan in the desktop program's real main window: the program's
// objects as it starts them in the working folder (its default.sqlite, logs/
// and Out/), the directories set through the Options dialog, then a click on
// the scan button; the time from the click until the scan's handler returns
// (the progress window, the pane and the repaints included). Prints the
// seconds and the pane's line count.
//
// usage: gui_scan_bench   (in the working folder; any Qt platform)
#include "app/ApplicationObjects.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/OptionsDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    hl::gui::ApplicationObjects objects;
    hl::gui::MainWindow& form = *objects.mainWindow;
    form.Hooks().runModal = [](QDialog& dialog) {
        if (auto* options = qobject_cast<hl::gui::OptionsDialog*>(&dialog)) {
            options->chatLogDirEdit->setText(QStringLiteral("logs"));
            options->outputDirEdit->setText(QStringLiteral("Out"));
            return int(QDialog::Accepted);
        }
        std::fprintf(stderr, "unexpected dialog \"%s\"\n", qPrintable(dialog.windowTitle()));
        return int(QDialog::Rejected);
    };
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    form.ShowOptions();

    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(form.scanButton, Qt::LeftButton);
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    std::printf("%.3f %lld\n", seconds, static_cast<long long>(form.Pane().Lines().size()));
    return 0;
}
