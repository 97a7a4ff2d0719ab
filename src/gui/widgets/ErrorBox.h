// The general error box: every error that an action does not handle itself
// ends that action and is shown here, with the choice to go on (OK) or to end
// the program at once (Abort).
#pragma once

#include <QString>

#include <memory>
#include <string>

class QMessageBox;
class QWidget;

namespace hl::gui {

// The box's text: the message with a full stop appended unless it ends with
// one, an empty line, and the two lines that explain the buttons.
QString ErrorBoxText(const std::string& message);

// The box, captioned with the application title, with the buttons OK and
// Abort. Escape and the close box mean OK: only a click on Abort ends the
// program.
std::unique_ptr<QMessageBox> MakeErrorBox(QWidget* parent, const std::string& message);

// Whether the user chose Abort in a box made by MakeErrorBox after it closed.
bool AbortChosen(const QMessageBox& box);

} // namespace hl::gui
