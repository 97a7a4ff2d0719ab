// The Options dialog: the two directories of Honor Ledger in two edit boxes,
// each with a "Select" button that picks a directory. The main window fills
// the boxes before each showing and applies them when the dialog closes with
// OK; the dialog itself keeps nothing but the boxes' texts. OK with a typed
// directory that does not exist keeps the dialog open with a line that names
// it. "Find…" offers the chat log folders of the game where it is usually
// installed. A player with several game accounts lists the other accounts'
// chat log folders below the first ("Add…", "Remove"; "Find…" offers
// "Add all").
#pragma once

#include "widgets/DialogHooks.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <string>
#include <vector>

class QFileDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace hl::gui {

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit OptionsDialog(QWidget* parent = nullptr);

    // Fills both edit boxes.
    void SetDirectoryTexts(const std::string& chatLogDir, const std::string& outputDir);
    // The edit boxes' texts, unchanged (not trimmed). A text the user left as
    // it was filled comes back byte for byte.
    std::string ChatLogDirText() const;
    std::string OutputDirText() const;
    // The chat log folders after the first, in the list's order.
    void SetMoreChatLogDirs(const std::vector<std::string>& dirs);
    std::vector<std::string> MoreChatLogDirTexts() const;

    QPushButton* chatLogBrowseButton;
    QPushButton* findButton;   // "Find…": the game's chat log folders in the usual places
    QPushButton* outputBrowseButton;
    QPushButton* okButton;
    QPushButton* cancelButton;
    QLineEdit* chatLogDirEdit;
    QLineEdit* outputDirEdit;
    QLabel* chatLogDirLabel;
    QLabel* outputDirLabel;
    QFileDialog* directoryDialog;
    QLabel* moreChatLogDirsLabel;
    QListWidget* moreChatLogDirsList;   // the other accounts' chat log folders
    QPushButton* addChatLogDirButton;
    QPushButton* removeChatLogDirButton;
    // Below the edit boxes: the line that says which typed directory does
    // not exist, when OK met one.
    QLabel* problemLabel;

    // How directoryDialog is shown.
    FileDialogRunner runDirectoryDialog = RunFileDialog;
    // Asked when OK meets an output directory that does not exist (and a
    // chat log directory that does): whether to make it. A question box
    // unless a test sets it.
    std::function<bool(const QString& outputDir)> askMakeOutputDir;
    // Where "Find…" looks: the folders games are usually installed in.
    std::function<std::vector<std::string>()> installFolders = UsualInstallFolders;
    // How "Find…" lets the user pick one of the folders it found (their
    // lines, newest chat log first): the index picked, or nothing. A menu
    // below the button unless a test sets it.
    std::function<std::optional<int>(const QStringList&)> pickFoundFolder;

    // The folders games are usually installed in on this system (inside
    // wine prefixes on Linux).
    static std::vector<std::string> UsualInstallFolders();

public slots:
    // OK: closes the dialog unless a typed directory does not exist; then
    // the dialog stays open and says which one.
    void accept() override;
    // "Select" beside the chat log directory.
    void BrowseChatLogDir();
    // "Find…": lists the game's chat log folders it finds; the one picked
    // fills the chat log directory.
    void FindChatLogDirs();
    // "Select" beside the output directory.
    void BrowseOutputDir();
    // "Add…": one more chat log folder, chosen in the directory dialog.
    void AddChatLogDir();
    // "Remove": the chosen folder of the list.
    void RemoveChatLogDir();

private:
    void SelectInto(QLineEdit& edit);
    // Appends `dir` to the list unless it is the first folder or listed.
    void AddToList(const QString& dir);
    std::vector<std::string> moreFilled_;

    std::string chatLogFilled_;
    std::string outputFilled_;
};

} // namespace hl::gui
