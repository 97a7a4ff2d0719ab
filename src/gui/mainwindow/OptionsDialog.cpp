#include "mainwindow/OptionsDialog.h"

#include "widgets/AnchorLayout.h"
#include "widgets/BusyScope.h"
#include "widgets/CompletionPopup.h"
#include "widgets/EnterKey.h"
#include "widgets/GuiText.h"

#include "chatlog/ChatLogFolders.h"
#include "import/ImportTally.h"
#include "settings/DirectoryOptions.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace hl::gui {

namespace {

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

    auto* layout = new AnchorLayout(this, QSize(547, 240));

    chatLogDirEdit = new QLineEdit(this);
    chatLogDirEdit->setObjectName(QStringLiteral("edChatlogDir"));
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
    chatLogDirLabel->setObjectName(QStringLiteral("Label1"));
    layout->Place(chatLogDirLabel, QRect(11, 16, 120, 17), AnchorTopLeft);

    outputDirLabel = new QLabel(QStringLiteral("Output Directory :"), this);
    outputDirLabel->setObjectName(QStringLiteral("Label2"));
    layout->Place(outputDirLabel, QRect(16, 64, 116, 17), AnchorTopLeft);

    problemLabel = new QLabel(this);
    problemLabel->setObjectName(QStringLiteral("ProblemLine"));
    problemLabel->setWordWrap(true);
    problemLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    problemLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->Place(problemLabel, QRect(16, 104, 515, 84), AnchorTopLeft | AnchorRight);

    directoryDialog = new QFileDialog(this, QStringLiteral("Select Directory"));
    directoryDialog->setObjectName(QStringLiteral("SelectDirectoryDialog1"));
    directoryDialog->setFileMode(QFileDialog::Directory);
    directoryDialog->setOption(QFileDialog::ShowDirsOnly, true);
    directoryDialog->setAcceptMode(QFileDialog::AcceptOpen);
    KeepCompletionPopupsInside(*directoryDialog);

    resize(547, 240);

    setTabOrder(chatLogDirEdit, chatLogBrowseButton);
    setTabOrder(chatLogBrowseButton, outputDirEdit);
    setTabOrder(outputDirEdit, outputBrowseButton);
    setTabOrder(outputBrowseButton, okButton);
    setTabOrder(okButton, cancelButton);
    // "Find…" (Alt+F) after the designed order, which stays as it was.
    setTabOrder(cancelButton, findButton);

    connect(chatLogBrowseButton, &QPushButton::clicked, this, &OptionsDialog::BrowseChatLogDir);
    connect(findButton, &QPushButton::clicked, this, &OptionsDialog::FindChatLogDirs);
    pickFoundFolder = [this](const QStringList& lines) -> std::optional<int> {
        QMenu menu(this);
        for (int i = 0; i < lines.size(); ++i)
            menu.addAction(lines[i])->setData(i);
        const QAction* picked = menu.exec(findButton->mapToGlobal(QPoint(0, findButton->height())));
        return picked ? std::optional<int>(picked->data().toInt()) : std::nullopt;
    };
    connect(outputBrowseButton, &QPushButton::clicked, this, &OptionsDialog::BrowseOutputDir);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void OptionsDialog::SetDirectoryTexts(const std::string& chatLogDir, const std::string& outputDir)
{
    chatLogFilled_ = chatLogDir;
    outputFilled_ = outputDir;
    chatLogDirEdit->setText(ToQString(chatLogDir));
    outputDirEdit->setText(ToQString(outputDir));
    problemLabel->clear();
}

void OptionsDialog::accept()
{
    const std::string chatLogText = ChatLogDirText();
    const std::string outputText = OutputDirText();
    const std::string line = MissingDirectoryLine(chatLogText, outputText);
    problemLabel->setText(ToQString(line));
    if (line.empty()) {
        QDialog::accept();
        return;
    }
    QLineEdit* missing = NamesMissingDirectory(chatLogText) ? chatLogDirEdit : outputDirEdit;
    missing->setFocus();
    missing->selectAll();
}

std::string OptionsDialog::ChatLogDirText() const { return EditText(*chatLogDirEdit, chatLogFilled_); }

std::string OptionsDialog::OutputDirText() const { return EditText(*outputDirEdit, outputFilled_); }

void OptionsDialog::SelectInto(QLineEdit& edit)
{
    if (auto directory = runDirectoryDialog(*directoryDialog))
        edit.setText(QDir::toNativeSeparators(*directory));
}

void OptionsDialog::BrowseChatLogDir() { SelectInto(*chatLogDirEdit); }

std::vector<std::string> OptionsDialog::UsualInstallFolders()
{
#ifdef _WIN32
    auto folder = [](const char* name) { return ToBytes(QDir::toNativeSeparators(qEnvironmentVariable(name))); };
    return WindowsInstallFolders(folder("ProgramFiles"), folder("ProgramFiles(x86)"), folder("SystemDrive"),
                                 folder("LOCALAPPDATA"));
#else
    return WineInstallFolders(ToBytes(QDir::homePath()));
#endif
}

void OptionsDialog::FindChatLogDirs()
{
    std::vector<ChatLogFolder> found;
    {
        BusyScope busy;
        found = FindChatLogFolders(installFolders());
    }
    if (found.empty()) {
        problemLabel->setText(QStringLiteral("No chat log folder of the game was found where it is usually installed."));
        return;
    }
    QStringList lines;
    for (const auto& folder : found)
        lines << QStringLiteral("%1   (%2, the newest %3)")
                     .arg(QDir::toNativeSeparators(ToQString(folder.path)))
                     .arg(ToQString(CountOf(folder.logs, "chat log", "chat logs")))
                     .arg(QDateTime::fromSecsSinceEpoch(folder.newest).toString(QStringLiteral("yyyy-MM-dd")));
    if (const std::optional<int> picked = pickFoundFolder(lines); picked && *picked >= 0 && *picked < lines.size()) {
        chatLogDirEdit->setText(QDir::toNativeSeparators(ToQString(found[static_cast<size_t>(*picked)].path)));
        problemLabel->clear();
    }
}

void OptionsDialog::BrowseOutputDir() { SelectInto(*outputDirEdit); }

} // namespace hl::gui
