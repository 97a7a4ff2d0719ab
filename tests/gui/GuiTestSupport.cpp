/*
 * Answers dialogs from queued steps or a preset file choice, and gives tests small input and
 * settings helpers. Both runners hold a pointer to their object, so the ModalScript or FileChoice
 * must outlive them and stay in place.
 */
#include "GuiTestSupport.h"

#include "settings/SettingsStore.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <QWidget>

namespace hl::gui::test {

ModalRunner ModalScript::Runner()
{
    return [this](QDialog& dialog) {
        seen_ << dialog.windowTitle();
        if (steps_.empty()) {
            ++unexpected_;
            return static_cast<int>(QDialog::Rejected);
        }
        // Taken off the queue before it runs, so a step that opens another dialog leaves the
        // following step to that one.
        Step step = std::move(steps_.front());
        steps_.pop_front();
        const int result = step(dialog);
        dialog.hide();
        return result;
    };
}

bool ShowForInput(QDialog& dialog)
{
    dialog.show();
    dialog.activateWindow();
    return QTest::qWaitForWindowExposed(&dialog);
}

int Click(QDialog& dialog, QAbstractButton* button)
{
    // The click is handled before mouseClick returns, so the result already reflects it.
    QTest::mouseClick(button, Qt::LeftButton);
    return dialog.result();
}

FileDialogRunner FileChoice::Runner()
{
    return [this](QFileDialog& dialog) {
        ++calls;
        seenTitle = dialog.windowTitle();
        seenDirectory = dialog.directory().absolutePath();
        return answer;
    };
}

QString ExpectedErrorText(const QString& message)
{
    return message + QStringLiteral("\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.");
}

QWidget* NextInFocusChain(QWidget* w)
{
    // The chain is a ring: if no other widget accepts focus, the search comes back to `w`.
    QWidget* next = w->nextInFocusChain();
    while (next->focusPolicy() == Qt::NoFocus)
        next = next->nextInFocusChain();
    return next;
}

void StoreDirectories(const std::string& chatLog, const std::string& output)
{
    SettingsStore store;
    store.FindStoredValue("ChatLogDirectory")->Value = chatLog;
    store.FindStoredValue("OutputDirectory")->Value = output;
    store.SaveStoredValues();
}

} // namespace hl::gui::test
