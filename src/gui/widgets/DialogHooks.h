// How the program shows its modal dialogs. Each window runs its dialogs
// through these functions; the program uses the defaults below, the tests
// put in their own to act on the real dialog instead of waiting for a user.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QFileDialog;

namespace hl::gui {

// Shows a dialog modally and returns its result code (QDialog::exec).
using ModalRunner = std::function<int(QDialog&)>;
// Shows a file or directory dialog modally and returns the chosen path, or
// nothing when the user cancelled.
using FileDialogRunner = std::function<std::optional<QString>(QFileDialog&)>;

int RunModal(QDialog& dialog);
std::optional<QString> RunFileDialog(QFileDialog& dialog);
// Ends the process at once, without closing any window or saving anything.
[[noreturn]] void KillProgram();

struct DialogHooks {
    ModalRunner runModal = RunModal;
    FileDialogRunner runFileDialog = RunFileDialog;
    std::function<void()> abortProgram = KillProgram;
};

} // namespace hl::gui
