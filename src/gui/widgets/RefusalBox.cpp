/*
 * Builds the texts that report a refused import: a status line and a warning box, which the caller
 * shows.
 */
#include "widgets/RefusalBox.h"

#include "widgets/GuiText.h"

#include <QMessageBox>

namespace hl::gui {

QString NotImportedLine(const std::string& message) { return QStringLiteral("Not imported: ") + ToQString(message); }

std::unique_ptr<QMessageBox> MakeRefusalBox(QWidget* parent, const std::string& message)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setObjectName(QStringLiteral("RefusalBox"));
    box->setWindowTitle(QString::fromLatin1(ApplicationTitle));
    box->setIcon(QMessageBox::Warning);
    // Keeps markup characters in the message, such as those of a file name, as they are.
    box->setTextFormat(Qt::PlainText);
    box->setText(ToQString(message));
    box->setInformativeText(QStringLiteral("Nothing was imported and no badge list was changed."));
    box->setStandardButtons(QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
    // Escape and the close box answer as OK does, the only button.
    box->setEscapeButton(QMessageBox::Ok);
    return box;
}

} // namespace hl::gui
