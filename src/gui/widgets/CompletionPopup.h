// The name-completion popup of the fields in the program's dialogs. Qt's
// completer may open its popup late: the file dialog's completer looks for
// matches in a folder that is read in the background and opens its popup
// when the reading ends, also when the dialog has closed in the meantime.
// Such a popup would stay over the main window, hold the keyboard and
// swallow the next click. This popup opens only while the field it
// completes is on screen, and closes with the field's window.
#pragma once

#include <QListView>
#include <QPointer>

class QCompleter;

namespace hl::gui {

class CompletionPopup : public QListView {
    Q_OBJECT
public:
    // Becomes the popup of `completer`, whose field lies in `window`.
    CompletionPopup(QCompleter& completer, QWidget& window);

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QCompleter> completer_;
    QPointer<QWidget> window_;
};

// Gives every completer inside `window` (a dialog) a CompletionPopup; a
// completer that already has one keeps it.
void KeepCompletionPopupsInside(QWidget& window);

} // namespace hl::gui
