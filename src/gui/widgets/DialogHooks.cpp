#include "widgets/DialogHooks.h"

#include "widgets/CompletionPopup.h"

#include <QDialog>
#include <QFileDialog>
#include <QStringList>

#include <cstdlib>

namespace hl::gui {

int RunModal(QDialog& dialog) { return dialog.exec(); }

std::optional<QString> RunFileDialog(QFileDialog& dialog)
{
    // Its fields may have been built since the dialog was made.
    KeepCompletionPopupsInside(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}

void KillProgram() { std::_Exit(EXIT_FAILURE); }

} // namespace hl::gui
