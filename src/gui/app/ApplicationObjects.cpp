/*
 * Builds the main window, database and options dialog, hands the latter two to the window, and
 * takes all three down in reverse.
 */
#include "app/ApplicationObjects.h"

#include "mainwindow/MainWindow.h"
#include "mainwindow/OptionsDialog.h"

#include "badgedb/BadgeDatabase.h"

namespace hl::gui {

ApplicationObjects::ApplicationObjects()
{
    mainWindow = std::make_unique<MainWindow>();
    badgeDatabase = std::make_unique<BadgeDatabase>();
    // Centred over the main window whenever it is shown.
    optionsDialog = std::make_unique<OptionsDialog>(mainWindow.get());
    optionsDialog->hide();
    mainWindow->UseBadgeDatabase(*badgeDatabase);
    mainWindow->UseOptionsDialog(*optionsDialog);
}

ApplicationObjects::~ApplicationObjects()
{
    // A Qt window deletes the children it still has, so the dialog goes before the window.
    optionsDialog.reset();
    badgeDatabase.reset();
    mainWindow.reset();
}

} // namespace hl::gui
