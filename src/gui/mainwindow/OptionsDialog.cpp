/*
 * Builds the directory options window, checks the typed directories on OK, and fills the boxes
 * from a directory dialog or a search of install folders. Texts arrive as bytes through
 * SetDirectoryTexts and SetMoreChatLogDirs, which keep copies beside the widgets. The getters
 * compare what a widget shows with its copy, so an untouched text returns with its original bytes,
 * and the OK check and duplicate tests read through those getters. SetDirectoryTexts also empties
 * the list of further folders, so SetMoreChatLogDirs has to come after it. The directory dialog,
 * the found-folder menu, the question and the search places are function members, so a caller can
 * replace them without touching the logic.
 */
#include "mainwindow/OptionsDialog.h"

#include "widgets/AnchorLayout.h"
#include "widgets/BusyScope.h"
#include "widgets/CompletionPopup.h"
#include "widgets/EnterKey.h"
#include "text/FileSystem.h"
#include "widgets/GuiText.h"

#include "chatlog/ChatLogDirectories.h"
#include "chatlog/ChatLogFolders.h"
#include "lists/ImportTally.h"
#include "chatlog/DirectoryOptions.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QPushButton>

namespace hl::gui {

namespace {

// The parent owns the button, so callers keep a plain pointer. The object name is set apart from
// the caption, so a caption can change without affecting a lookup by name.
QPushButton* NewButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // No default button: Enter presses only the button that has the focus.
    button->setAutoDefault(false);
    button->setDefault(false);
    PressOnEnter(*button);
    return button;
}

// The text of `edit`: the bytes it was filled with while the user has not
// changed it, otherwise what it shows.
std::string EditText(const QLineEdit& edit, const std::string& filled)
{
    // Compares shown text, not bytes: where the conversion to QString loses something, converting
    // back would yield a different path, so the stored bytes are returned instead. A text that was
    // edited and then typed back the same also counts as unchanged.
    if (edit.text() == ToQString(filled))
        return filled;
    return ToBytes(edit.text());
}

} // namespace

OptionsDialog::OptionsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("optionsForm"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);
    setSizeGripEnabled(true);

    // The rectangles below are in the coordinates of a 547 by 240 window, the size resize() sets
    // at the end. Neighbours keep 8 pixels between them: the first box ends at 136 + 229 = 365 and
    // the button beside it starts at 373. A box anchored to both sides grows with the window,
    // while a button anchored right moves with the edge.
    auto* layout = new AnchorLayout(this, QSize(547, 240));

    chatLogDirEdit = new QLineEdit(this);
    chatLogDirEdit->setObjectName(QStringLiteral("edChatlogDir"));
    // The box shows this text until SetDirectoryTexts replaces it, and ChatLogDirText would return
    // it as a path, so the boxes have to be filled before the dialog is used.
    chatLogDirEdit->setText(QStringLiteral("edChatlogDir"));
    // Narrower than designed, for "Find…" beside it.
    layout->Place(chatLogDirEdit, QRect(136, 8, 229, 34), AnchorTopLeft | AnchorRight);

    findButton = NewButton(QStringLiteral("&Find…"), QStringLiteral("FindButton"), this);
    findButton->setToolTip(QStringLiteral("Look for the game's chat log folders where the game is usually installed"));
    layout->Place(findButton, QRect(373, 10, 75, 25), AnchorTopRight);

    chatLogBrowseButton = NewButton(QStringLiteral("Select"), QStringLiteral("Button1"), this);
    layout->Place(chatLogBrowseButton, QRect(456, 10, 75, 25), AnchorTopRight);

    outputDirEdit = new QLineEdit(this);
    outputDirEdit->setObjectName(QStringLiteral("edOutputDir"));
    outputDirEdit->setText(QStringLiteral("edOutputDir"));
    layout->Place(outputDirEdit, QRect(136, 57, 312, 34), AnchorTopLeft | AnchorRight);

    outputBrowseButton = NewButton(QStringLiteral("Select"), QStringLiteral("Button2"), this);
    layout->Place(outputBrowseButton, QRect(456, 59, 75, 25), AnchorTopRight);

    okButton = NewButton(QStringLiteral("OK"), QStringLiteral("Button3"), this);
    layout->Place(okButton, QRect(456, 200, 75, 25), AnchorBottomRight);

    cancelButton = NewButton(QStringLiteral("Cancel"), QStringLiteral("Button4"), this);
    layout->Place(cancelButton, QRect(373, 200, 75, 25), AnchorBottomRight);

    chatLogDirLabel = new QLabel(QStringLiteral("Chatlog directory :"), this);
    // The labels end at one edge, beside the fields they name.
    chatLogDirLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chatLogDirLabel->setObjectName(QStringLiteral("Label1"));
    layout->Place(chatLogDirLabel, QRect(11, 16, 120, 17), AnchorTopLeft);

    outputDirLabel = new QLabel(QStringLiteral("Output Directory :"), this);
    outputDirLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    outputDirLabel->setObjectName(QStringLiteral("Label2"));
    layout->Place(outputDirLabel, QRect(16, 64, 116, 17), AnchorTopLeft);

    // The other accounts' chat log folders, below the output directory.
    moreChatLogDirsLabel = new QLabel(QStringLiteral("More chat logs :"), this);
    moreChatLogDirsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    moreChatLogDirsLabel->setObjectName(QStringLiteral("LabelMoreChatLogs"));
    layout->Place(moreChatLogDirsLabel, QRect(16, 104, 116, 17), AnchorTopLeft);

    moreChatLogDirsList = new QListWidget(this);
    moreChatLogDirsList->setObjectName(QStringLiteral("lbMoreChatLogDirs"));
    moreChatLogDirsList->setToolTip(
        QStringLiteral("The chat log folders of your other game accounts: a scan reads each from where it stopped"));
    moreChatLogDirsLabel->setBuddy(moreChatLogDirsList);
    layout->Place(moreChatLogDirsList, QRect(136, 100, 229, 56), AnchorTopLeft | AnchorRight);

    addChatLogDirButton = NewButton(QStringLiteral("&Add…"), QStringLiteral("AddChatLogDirButton"), this);
    addChatLogDirButton->setToolTip(QStringLiteral("Add the chat log folder of another game account"));
    layout->Place(addChatLogDirButton, QRect(373, 100, 75, 25), AnchorTopRight);

    removeChatLogDirButton = NewButton(QStringLiteral("&Remove"), QStringLiteral("RemoveChatLogDirButton"), this);
    layout->Place(removeChatLogDirButton, QRect(456, 100, 75, 25), AnchorTopRight);

    problemLabel = new QLabel(this);
    problemLabel->setObjectName(QStringLiteral("ProblemLine"));
    problemLabel->setWordWrap(true);
    problemLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    problemLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->Place(problemLabel, QRect(16, 160, 515, 36), AnchorTopLeft | AnchorRight);

    // One directory dialog serves both "Select" buttons and "Add…"; the slot that runs it decides
    // where the result goes.
    directoryDialog = new QFileDialog(this, QStringLiteral("Select Directory"));
    directoryDialog->setObjectName(QStringLiteral("SelectDirectoryDialog1"));
    directoryDialog->setFileMode(QFileDialog::Directory);
    directoryDialog->setOption(QFileDialog::ShowDirsOnly, true);
    directoryDialog->setAcceptMode(QFileDialog::AcceptOpen);
    KeepCompletionPopupsInside(*directoryDialog);

    resize(547, 240);

    // Each call places its second widget right after its first, so the calls form a chain: the
    // widget that ends one call starts the next. A new widget belongs in the chain at its place,
    // with the following call starting from it.
    setTabOrder(chatLogDirEdit, chatLogBrowseButton);
    setTabOrder(chatLogBrowseButton, outputDirEdit);
    setTabOrder(outputDirEdit, outputBrowseButton);
    setTabOrder(outputBrowseButton, okButton);
    setTabOrder(okButton, cancelButton);
    // "Find…" (Alt+F) after the designed order, which stays as it was.
    setTabOrder(cancelButton, findButton);
    // The other accounts' folders after it.
    setTabOrder(findButton, moreChatLogDirsList);
    setTabOrder(moreChatLogDirsList, addChatLogDirButton);
    setTabOrder(addChatLogDirButton, removeChatLogDirButton);

    connect(chatLogBrowseButton, &QPushButton::clicked, this, &OptionsDialog::BrowseChatLogDir);
    connect(findButton, &QPushButton::clicked, this, &OptionsDialog::FindChatLogDirs);
    // The row number travels in the action's data, because the visible text may be shortened and
    // so cannot identify the entry. FindChatLogDirs relies on this number being the index in
    // `lines`. Dismissing the menu gives a null action, which becomes "nothing picked".
    pickFoundFolder = [this](const QStringList& lines) -> std::optional<int> {
        QMenu menu(this);
        // Each line fits the screen: a long folder loses its middle, never
        // the log count and date at its end that tell the folders apart;
        // the whole line is its tooltip.
        const int room = screen()->availableGeometry().width() - menu.fontMetrics().horizontalAdvance(QStringLiteral("M")) * 8;
        // A QMenu does not show its actions' tooltips unless told to, and the tooltip is where a
        // shortened line can be read whole.
        menu.setToolTipsVisible(true);
        for (int i = 0; i < lines.size(); ++i) {
            QAction* action = menu.addAction(menu.fontMetrics().elidedText(lines[i], Qt::ElideMiddle, room));
            action->setData(i);
            action->setToolTip(lines[i]);
        }
        // exec() expects screen coordinates, so the button's lower left corner is mapped from the
        // button to the screen. The call returns once the menu has closed, while the actions still
        // exist.
        const QAction* picked = menu.exec(findButton->mapToGlobal(QPoint(0, findButton->height())));
        return picked ? std::optional<int>(picked->data().toInt()) : std::nullopt;
    };
    connect(outputBrowseButton, &QPushButton::clicked, this, &OptionsDialog::BrowseOutputDir);
    connect(addChatLogDirButton, &QPushButton::clicked, this, &OptionsDialog::AddChatLogDir);
    connect(removeChatLogDirButton, &QPushButton::clicked, this, &OptionsDialog::RemoveChatLogDir);
    // accept() is virtual, so this connection to the base class's slot still runs the override
    // below with its directory check.
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    askMakeOutputDir = [this](const QString& outputDir) {
        return QMessageBox::question(this, QStringLiteral("Options"),
                                     QStringLiteral("The output directory \"%1\" does not exist. Make it?").arg(outputDir),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               == QMessageBox::Yes;
    };
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Resets the dialog for a new showing: both boxes, the copies EditText compares with, the problem
// line and the list of further folders.
void OptionsDialog::SetDirectoryTexts(const std::string& chatLogDir, const std::string& outputDir)
{
    SetMoreChatLogDirs({});
    chatLogFilled_ = chatLogDir;
    outputFilled_ = outputDir;
    chatLogDirEdit->setText(ToQString(chatLogDir));
    outputDirEdit->setText(ToQString(outputDir));
    problemLabel->clear();
}

// Both texts are read once, so the check, the question and the directory made all concern the same
// strings. Closing goes through QDialog::accept(), because calling accept() here would start the
// check again.
void OptionsDialog::accept()
{
    const std::string chatLogText = ChatLogDirText();
    const std::string outputText = OutputDirText();
    const std::string line = MissingDirectoryLine(chatLogText, outputText);
    // Set before the question is asked, so the line is already there if the answer is no; an empty
    // line removes the message of an earlier attempt.
    problemLabel->setText(ToQString(line));
    if (line.empty()) {
        QDialog::accept();
        return;
    }
    // A new output directory may be made here, once the player says so.
    if (!NamesMissingDirectory(chatLogText) && askMakeOutputDir && askMakeOutputDir(ToQString(outputText))) {
        // A failure to make the directory is shown in place of the "missing" line and does not
        // leave the slot as an exception. Control then falls through to the focus step, and the
        // dialog stays open for another path.
        try {
            MakeDirectories(outputText);
            problemLabel->clear();
            QDialog::accept();
            return;
        } catch (const std::exception& e) {
            problemLabel->setText(ToQString(e.what()));
        }
    }
    // The chat log directory comes first: with both missing, its box gets the focus and no
    // question was asked. With only the output directory missing and the answer no, the output box
    // gets it. Selecting the whole text lets the next typing replace it.
    QLineEdit* missing = NamesMissingDirectory(chatLogText) ? chatLogDirEdit : outputDirEdit;
    missing->setFocus();
    missing->selectAll();
}

std::string OptionsDialog::ChatLogDirText() const { return EditText(*chatLogDirEdit, chatLogFilled_); }

std::string OptionsDialog::OutputDirText() const { return EditText(*outputDirEdit, outputFilled_); }

// Replaces the rows and the byte copies together; a stale copy could otherwise be matched by a row
// added later.
void OptionsDialog::SetMoreChatLogDirs(const std::vector<std::string>& dirs)
{
    moreFilled_ = dirs;
    moreChatLogDirsList->clear();
    for (const auto& dir : dirs)
        moreChatLogDirsList->addItem(ToQString(dir));
}

// Rows are matched with the filled folders by text, not by position, since removing a row shifts
// the others. Filled with A and B, after A is removed row 0 shows B; looking up index 0 in
// moreFilled_ would return A.
std::vector<std::string> OptionsDialog::MoreChatLogDirTexts() const
{
    std::vector<std::string> dirs;
    for (int i = 0; i < moreChatLogDirsList->count(); ++i) {
        const QString shown = moreChatLogDirsList->item(i)->text();
        // A folder filled in comes back byte for byte.
        std::string text = ToBytes(shown);
        for (const auto& filled : moreFilled_)
            if (ToQString(filled) == shown)
                text = filled;
        dirs.push_back(text);
    }
    return dirs;
}

// Drops an empty path, the folder in the first box and a folder already listed, without a message.
// It compares with the first box as it reads now, so an edit not yet confirmed counts. The row is
// not entered in moreFilled_, so its bytes normally come from the text shown.
void OptionsDialog::AddToList(const QString& dir)
{
    const std::string text = ToBytes(dir);
    if (text.empty() || SameFolder(text, ChatLogDirText()))
        return;
    for (const auto& listed : MoreChatLogDirTexts())
        if (SameFolder(listed, text))
            return;
    moreChatLogDirsList->addItem(dir);
}

void OptionsDialog::AddChatLogDir()
{
    if (auto directory = runDirectoryDialog(*directoryDialog))
        AddToList(QDir::toNativeSeparators(*directory));
}

void OptionsDialog::RemoveChatLogDir()
{
    // takeItem() hands the row over to the caller, which has to delete it. With no current row the
    // index is -1, takeItem() returns null and the delete does nothing.
    delete moreChatLogDirsList->takeItem(moreChatLogDirsList->currentRow());
}

// A dialog closed without a choice leaves the box as it was. The stored copy is not updated, so
// EditText sees a different folder as a change.
void OptionsDialog::SelectInto(QLineEdit& edit)
{
    if (auto directory = runDirectoryDialog(*directoryDialog))
        edit.setText(QDir::toNativeSeparators(*directory));
}

void OptionsDialog::BrowseChatLogDir() { SelectInto(*chatLogDirEdit); }

std::vector<std::string> OptionsDialog::UsualInstallFolders()
{
#ifdef _WIN32
    // Environment variables supply the base folders, so a system with moved program folders or
    // another system drive is covered. A variable that is not set is passed on as an empty string.
    auto folder = [](const char* name) { return ToBytes(QDir::toNativeSeparators(qEnvironmentVariable(name))); };
    return WindowsInstallFolders(folder("ProgramFiles"), folder("ProgramFiles(x86)"), folder("SystemDrive"),
                                 folder("LOCALAPPDATA"));
#else
    return WineInstallFolders(ToBytes(QDir::homePath()));
#endif
}

void OptionsDialog::FindChatLogDirs()
{
    // Declared outside the inner block so that the result outlives the BusyScope, which ends
    // before the menu or the message appears.
    std::vector<ChatLogFolder> found;
    {
        BusyScope busy;
        found = FindChatLogFolders(installFolders());
    }
    if (found.empty()) {
        problemLabel->setText(QStringLiteral("No chat log folder of the game was found where it is usually installed."));
        return;
    }
    // Line i describes found[i], and the index picked is used directly on `found`, so both must
    // keep the same order.
    QStringList lines;
    for (const auto& folder : found)
        lines << QStringLiteral("%1   (%2, the newest %3)")
                     .arg(QDir::toNativeSeparators(ToQString(folder.path)))
                     .arg(ToQString(CountOf(folder.logs, "chat log", "chat logs")))
                     .arg(QDateTime::fromSecsSinceEpoch(folder.newest).toString(QStringLiteral("yyyy-MM-dd")));
    // Several accounts: all of them at once.
    const bool offerAll = found.size() > 1;
    if (offerAll)
        lines << QStringLiteral("Add all");
    // The function is replaceable, so its index is checked against the range before use. Leaving
    // here keeps the boxes, the list and the problem line as they were.
    const std::optional<int> picked = pickFoundFolder(lines);
    if (!picked || *picked < 0 || *picked >= lines.size())
        return;
    problemLabel->clear();
    // With three folders found, `lines` has four entries and index 3 is "Add all". With one folder
    // there is no such entry and index 0 is the folder itself, hence the test of offerAll.
    if (offerAll && *picked == lines.size() - 1) {
        // The first found fills an empty box; the others join the list.
        for (size_t i = 0; i < found.size(); ++i) {
            // When the first box already has a text, the first folder found goes through AddToList
            // like the rest, which leaves it out if it is the one in the box.
            const QString dir = QDir::toNativeSeparators(ToQString(found[i].path));
            if (i == 0 && chatLogDirEdit->text().isEmpty())
                chatLogDirEdit->setText(dir);
            else
                AddToList(dir);
        }
        return;
    }
    // The index is below found.size() here, since "Add all" has returned above. A single pick
    // replaces whatever the box holds, unlike "Add all", which fills it only when empty.
    chatLogDirEdit->setText(QDir::toNativeSeparators(ToQString(found[static_cast<size_t>(*picked)].path)));
}

void OptionsDialog::BrowseOutputDir() { SelectInto(*outputDirEdit); }

} // namespace hl::gui
