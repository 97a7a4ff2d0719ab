// honorledger: the desktop program. Sets the application title, starts the
// user interface toolkit, creates the main window, the badge database and the
// options dialog in this order, and runs until the main window closes. A
// second start in the same working folder shows the first one's window.
#include "app/ApplicationObjects.h"
#include "widgets/GuiText.h"
#include "widgets/IconArt.h"
#include "mainwindow/MainWindow.h"
#include "app/SingleCopy.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QString::fromLatin1(hl::gui::ApplicationTitle));
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("honorledger"));
    QApplication::setWindowIcon(hl::gui::ApplicationIcon());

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
