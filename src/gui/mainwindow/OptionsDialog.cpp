#include "mainwindow/OptionsDialog.h"

#include "widgets/AnchorLayout.h"
#include "widgets/CompletionPopup.h"
#include "widgets/EnterKey.h"
#include "widgets/GuiText.h"

#include "settings/DirectoryOptions.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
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
    layout->Place(chatLogDirEdit, QRect(136, 8, 312, 34), AnchorTopLeft | AnchorRight);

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

    connect(chatLogBrowseButton, &QPushButton::clicked, this, &OptionsDialog::BrowseChatLogDir);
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

void OptionsDialog::BrowseOutputDir() { SelectInto(*outputDirEdit); }

} // namespace hl::gui
