// honorledger: the desktop program. Sets the application title, starts the
// user interface toolkit, creates the main window, the badge database and the
// options dialog in this order, and runs until the main window closes.
#include "ApplicationObjects.h"
#include "GuiText.h"
#include "IconArt.h"
#include "MainWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QString::fromLatin1(hl::gui::ApplicationTitle));
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("honorledger"));
    QApplication::setWindowIcon(hl::gui::ApplicationIcon());

    hl::gui::ApplicationObjects objects;
    objects.mainWindow->show();
    return app.exec();
}
