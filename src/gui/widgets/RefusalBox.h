// The box that says an import refused a file: what is wrong with it and that
// nothing was written. Only OK: nothing needs ending, nothing was risked.
#pragma once

#include <QString>

#include <memory>
#include <string>

class QMessageBox;
class QWidget;

namespace hl::gui {

// The status bar's line after a refusal: "Not imported: " and the message.
QString NotImportedLine(const std::string& message);

// The box for `message`, captioned with the application title.
std::unique_ptr<QMessageBox> MakeRefusalBox(QWidget* parent, const std::string& message);

} // namespace hl::gui
