/*
 * Lets the user edit two directory paths by typing or with a directory picker. The caller fills
 * the fields with SetDirectoryTexts, runs the dialog and, if it was accepted, reads the two texts
 * back; the dialog itself neither checks nor stores a path. The bytes the fields were filled with
 * are kept beside them, so a path left alone comes back exactly as it was given.
 */
#include "OptionsDialog.h"

#include "AnchorLayout.h"
#include "GuiText.h"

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
    // No button answers the Enter key.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// The text of `edit`: the bytes it was filled with while the user has not
// changed it, otherwise what it shows.
std::string EditText(const QLineEdit& edit, const std::string& filled)
{
    // Compared as displayed text, because converting to QString and back need not give the same
    // bytes. A path that was changed and then typed in again as before counts as unchanged.
    if (edit.text() == ToQString(filled))
        return filled;
    return ToBytes(edit.text());
}

} // namespace

ToptionsForm::ToptionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("optionsForm"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);
    setSizeGripEnabled(true);

    // The same size as in the resize below, so the controls start at their design rectangles.
    // Widened from 547 to 647, the two edits grow from 312 to 412 and the Select buttons move from
    // x 456 to 556.
    auto* layout = new AnchorLayout(this, QSize(547, 240));

    edChatlogDir = new QLineEdit(this);
    edChatlogDir->setObjectName(QStringLiteral("edChatlogDir"));
    // Stands in the field only until SetDirectoryTexts replaces it.
    edChatlogDir->setText(QStringLiteral("edChatlogDir"));
    layout->Place(edChatlogDir, QRect(136, 8, 312, 34), AnchorTopLeft | AnchorRight);

    Button1 = NewButton(QStringLiteral("Select"), QStringLiteral("Button1"), this);
    layout->Place(Button1, QRect(456, 10, 75, 25), AnchorTopRight);

    edOutputDir = new QLineEdit(this);
    edOutputDir->setObjectName(QStringLiteral("edOutputDir"));
    edOutputDir->setText(QStringLiteral("edOutputDir"));
    layout->Place(edOutputDir, QRect(136, 57, 312, 34), AnchorTopLeft | AnchorRight);

    Button2 = NewButton(QStringLiteral("Select"), QStringLiteral("Button2"), this);
    layout->Place(Button2, QRect(456, 59, 75, 25), AnchorTopRight);

    Button3 = NewButton(QStringLiteral("OK"), QStringLiteral("Button3"), this);
    layout->Place(Button3, QRect(456, 200, 75, 25), AnchorBottomRight);

    Button4 = NewButton(QStringLiteral("Cancel"), QStringLiteral("Button4"), this);
    layout->Place(Button4, QRect(373, 200, 75, 25), AnchorBottomRight);

    Label1 = new QLabel(QStringLiteral("Chatlog directory :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->Place(Label1, QRect(11, 16, 120, 17), AnchorTopLeft);

    Label2 = new QLabel(QStringLiteral("Output Directory :"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    layout->Place(Label2, QRect(16, 64, 116, 17), AnchorTopLeft);

    // One picker serves both Select buttons; SelectInto is told which field takes the result.
    SelectDirectoryDialog1 = new QFileDialog(this, QStringLiteral("Select Directory"));
    SelectDirectoryDialog1->setObjectName(QStringLiteral("SelectDirectoryDialog1"));
    SelectDirectoryDialog1->setFileMode(QFileDialog::Directory);
    SelectDirectoryDialog1->setOption(QFileDialog::ShowDirsOnly, true);
    SelectDirectoryDialog1->setAcceptMode(QFileDialog::AcceptOpen);

    resize(547, 240);

    setTabOrder(edChatlogDir, Button1);
    setTabOrder(Button1, edOutputDir);
    setTabOrder(edOutputDir, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);

    connect(Button1, &QPushButton::clicked, this, &ToptionsForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &ToptionsForm::Button2Click);
    // Accepting and rejecting only close the dialog with a result. Applying the paths is left to
    // the caller.
    connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
}

void ToptionsForm::SetDirectoryTexts(const std::string& chatLogDir, const std::string& outputDir)
{
    // The kept bytes and the shown text must be set together: EditText compares them, and a field
    // filled alone would look like an edit by the user.
    chatLogFilled_ = chatLogDir;
    outputFilled_ = outputDir;
    edChatlogDir->setText(ToQString(chatLogDir));
    edOutputDir->setText(ToQString(outputDir));
}

std::string ToptionsForm::ChatLogDirText() const { return EditText(*edChatlogDir, chatLogFilled_); }

std::string ToptionsForm::OutputDirText() const { return EditText(*edOutputDir, outputFilled_); }

void ToptionsForm::SelectInto(QLineEdit& edit)
{
    // A cancelled picker leaves the field as it was. A picked directory replaces the whole text
    // and is then read back like a typed one.
    if (auto directory = runDirectoryDialog(*SelectDirectoryDialog1))
        edit.setText(QDir::toNativeSeparators(*directory));
}

void ToptionsForm::Button1Click() { SelectInto(*edChatlogDir); }

void ToptionsForm::Button2Click() { SelectInto(*edOutputDir); }

} // namespace hl::gui
