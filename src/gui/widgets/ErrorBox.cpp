/*
 * Builds the box for an error and reads the answer from it; the caller shows the box in between.
 */
#include "widgets/ErrorBox.h"

#include "widgets/GuiText.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace hl::gui {

QString ErrorBoxText(const std::string& message)
{
    QString text = ToQString(message);
    // "Disk full" gains a full stop, "Disk full." stays, and an empty message becomes a lone full
    // stop.
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text + QStringLiteral("\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.");
}

std::unique_ptr<QMessageBox> MakeErrorBox(QWidget* parent, const std::string& message)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setObjectName(QStringLiteral("ErrorBox"));
    box->setWindowTitle(QString::fromLatin1(ApplicationTitle));
    box->setIcon(QMessageBox::Critical);
    // Keeps a message that contains markup characters from being read as rich text.
    box->setTextFormat(Qt::PlainText);
    box->setText(ErrorBoxText(message));
    box->setStandardButtons(QMessageBox::Ok | QMessageBox::Abort);
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Ok);
    return box;
}

bool AbortChosen(const QMessageBox& box)
{
    const QAbstractButton* clicked = box.clickedButton();
    // Without a clicked button the answer is not Abort, so the program goes on.
    return clicked != nullptr && clicked == box.button(QMessageBox::Abort);
}

} // namespace hl::gui
