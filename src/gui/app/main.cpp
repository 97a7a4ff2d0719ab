// honorledger: the desktop program. Sets the application title, starts the
// user interface toolkit, creates the main window, the badge database and the
// options dialog in this order, and runs until the main window closes. A
// second start in the same working folder shows the first one's window.
// Started elsewhere than in a folder with the badge database, the installed
// program works in the per-user folder (settings/WorkingFolder.h).
#include "app/ApplicationObjects.h"
#include "widgets/GuiText.h"
#include "widgets/IconArt.h"
#include "mainwindow/MainWindow.h"
#include "app/SingleCopy.h"

#include "settings/WorkingFolder.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// What --help prints (and the manual page holds): answered before the
// toolkit starts, so that it needs no display.
std::string HelpText()
{
    return std::string("Usage: honorledger [OPTION]...\n"
                       "Honor Ledger: keeps each City of Heroes character's badge list from the game's chat logs "
                       "(the desktop program).\n\n")
           + hl::WorkingFolderRule
           + "\n\nOne copy of the program runs per working folder: a second start there brings the first one's "
             "window to the front.\n\n"
             "Options:\n"
             "  -h, --help                Print this help message and exit\n"
             "  --version                 Print the version and exit\n"
             "  -platform NAME            Qt's platform plugin (xcb, wayland, offscreen); every other option "
             "of Qt programs is taken too\n\n"
             "Environment:\n"
             "  XDG_DATA_HOME             Where the per-user folder is made (default ~/.local/share)\n"
             "  QT_SCALE_FACTOR           The scale of the windows, as for every Qt program (1, 1.5, 2...)\n";
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(HelpText().c_str(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("honorledger " HONORLEDGER_VERSION "\n", stdout);
            return 0;
        }
    }

    QCoreApplication::setApplicationName(QString::fromLatin1(hl::gui::ApplicationTitle));
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("honorledger"));
    QApplication::setWindowIcon(hl::gui::ApplicationIcon());

    // The folder to work in, before anything there is read: the per-user
    // folder when started from the menu (see settings/WorkingFolder.h).
    try {
        hl::EnterWorkingFolder(hl::ChooseWorkingFolder());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        QMessageBox::critical(nullptr, QString::fromLatin1(hl::gui::ApplicationTitle), QString::fromUtf8(e.what()));
        return 1;
    }

    // One copy per working folder: a later one brings the first one's
    // window to the front, or says that it runs, and ends.
    hl::gui::SingleCopy copy(QDir::currentPath());
    if (!copy.IsFirst()) {
        if (!copy.AskFirstToShow())
            QMessageBox::information(nullptr, QString::fromLatin1(hl::gui::ApplicationTitle),
                                     QStringLiteral("Honor Ledger is already running in %1.")
                                         .arg(QDir::toNativeSeparators(QDir::currentPath())));
        return 0;
    }

    hl::gui::ApplicationObjects objects;
    QObject::connect(&copy, &hl::gui::SingleCopy::showRequested, objects.mainWindow.get(),
                     [window = objects.mainWindow.get()] { hl::gui::BringToFront(*window); });
    objects.mainWindow->show();
    return app.exec();
}
