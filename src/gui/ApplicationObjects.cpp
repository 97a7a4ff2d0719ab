#include "ApplicationObjects.h"

#include "MainWindow.h"
#include "OptionsDialog.h"

#include "badgedb/BadgeDatabase.h"

namespace hl::gui {

ApplicationObjects::ApplicationObjects()
{
    Form1 = std::make_unique<TForm1>();
    Data1 = std::make_unique<TData1>();
    // Centred over the main window whenever it is shown.
    optionsForm = std::make_unique<ToptionsForm>(Form1.get());
    optionsForm->hide();
    Form1->UseDataModule(*Data1);
    Form1->UseOptionsForm(*optionsForm);
}

ApplicationObjects::~ApplicationObjects()
{
    optionsForm.reset();
    Data1.reset();
    Form1.reset();
}

} // namespace hl::gui
