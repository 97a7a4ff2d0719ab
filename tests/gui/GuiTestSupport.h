// Helpers for the desktop program's tests: a scripted stand-in for the user
// in front of modal dialogs, and small checks on widget geometry.
#pragma once

#include "widgets/DialogHooks.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <string>

class QAbstractButton;
class QFileDialog;
class QMessageBox;
class QWidget;

namespace hl::gui::test {

// Plays the user's part for the modal dialogs one by one: each dialog that a
// window shows takes the next step. A dialog with no step left is cancelled
// and counted as unexpected.
class ModalScript {
public:
    using Step = std::function<int(QDialog&)>;

    void Then(Step step) { steps_.push_back(std::move(step)); }
    ModalRunner Runner();

    // The window titles of the dialogs shown, in order.
    const QStringList& Seen() const { return seen_; }
    int Unexpected() const { return unexpected_; }
    bool Done() const { return steps_.empty(); }

private:
    std::deque<Step> steps_;
    QStringList seen_;
    int unexpected_ = 0;
};

// Shows `dialog` (not modally), waits until it is on screen, and returns it
// ready for QTest input.
bool ShowForInput(QDialog& dialog);
// Clicks `button` with the mouse and returns the dialog's result.
int Click(QDialog& dialog, QAbstractButton* button);

// A file dialog stand-in that remembers the dialog it was shown and answers
// with `answer` (nothing: the user cancelled).
struct FileChoice {
    std::optional<QString> answer;
    QString seenTitle;
    QString seenDirectory;
    int calls = 0;
    FileDialogRunner Runner();
};

// The text of the error box shown for `message`, as a test expects it.
QString ExpectedErrorText(const QString& message);

// The next widget after `w` that takes focus by Tab.
QWidget* NextInFocusChain(QWidget* w);

// Stores the chat log and output directories in the settings file of the
// working folder, as Options and closing the program would.
void StoreDirectories(const std::string& chatLog, const std::string& output);

} // namespace hl::gui::test
