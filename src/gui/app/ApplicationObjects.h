// The program's long-lived objects, created in the start-up order: the main
// window, then the badge database with its connection closed, then the hidden
// options dialog. They are destroyed in the opposite order. Before them, the
// rule that keeps every window on its screen is put in force.
#pragma once

#include "widgets/ScreenFit.h"

#include <memory>

namespace hl {
class BadgeDatabase;
}

namespace hl::gui {

class MainWindow;
class OptionsDialog;

class ApplicationObjects {
public:
    ApplicationObjects();
    ~ApplicationObjects();
    ApplicationObjects(const ApplicationObjects&) = delete;
    ApplicationObjects& operator=(const ApplicationObjects&) = delete;

    ScreenFit screenFit;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<BadgeDatabase> badgeDatabase;
    std::unique_ptr<OptionsDialog> optionsDialog;
};

} // namespace hl::gui
