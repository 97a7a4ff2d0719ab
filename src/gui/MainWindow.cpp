/*
 * Builds the main window and turns its clicks and its show and close events into calls on the
 * import, scan, report and options code. The handlers run inside RunHandler, which shows an
 * exception as an error box. They share directories_, loaded at the first show, passed to the
 * imports and updated through the options dialog. UseDataModule and UseOptionsForm must have been
 * called before the buttons are used, since the handlers dereference what these two store.
 */
#include "MainWindow.h"

#include "AnchorLayout.h"
#include "ErrorBox.h"
#include "GuiText.h"
#include "IconArt.h"
#include "OptionsDialog.h"
#include "ScanProgressView.h"

#include "badgedb/BadgeDatabase.h"
#include "chatlog/ChatImport.h"
#include "chatlog/ChatLogScan.h"
#include "settings/DirectoryOptions.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

#include <exception>

namespace hl::gui {

namespace {

// The client size that the rectangles in the constructor are meant for. The window also starts at
// this size, where AnchorLayout leaves them unchanged.
constexpr QSize DesignClientSize(845, 550);

QPushButton* NewButton(const QString& caption, const QString& name, const QString& hint, QWidget* parent)
{
    // The parent owns the button, so nothing here deletes it.
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}

// A file-open dialog as both of the window's dialogs are set up: "*.txt"
// files listed first, a file that must exist, detail view.
QFileDialog* NewOpenDialog(const QString& title, const QString& name, QWidget* parent)
{
    auto* dialog = new QFileDialog(parent, title);
    dialog->setObjectName(name);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->setNameFilters({QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")});
    dialog->setViewMode(QFileDialog::Detail);
    dialog->setSizeGripEnabled(true);
    return dialog;
}

// The folder a file dialog opens in: `directory` as the engine holds it,
// resolved against the working directory (an empty text means the working
// directory itself).
QString DialogFolder(const std::string& directory) { return QDir(ToQString(directory)).absolutePath(); }

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), chooser_(this, hooks_.runModal)
{
    setObjectName(QStringLiteral("Form1"));
    caption_ = MainWindowCaption;
    setWindowTitle(QString::fromLatin1(MainWindowCaption));

    auto* layout = new AnchorLayout(this, DesignClientSize);

    Button1 = NewButton(QStringLiteral("Parse Chatfile"), QStringLiteral("Button1"),
                        QStringLiteral("Load in and parse chatlog file"), this);
    layout->Place(Button1, QRect(50, 8, 110, 40), AnchorTopLeft);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    layout->Place(Memo1, QRect(2, 54, 837, 490), AnchorAll);
    // MemoPane refers to Memo1. As a member, pane_ is destroyed before the QWidget destructor
    // deletes the child widgets, so the memo outlives it.
    pane_ = std::make_unique<MemoPane>(*Memo1);

    Button2 = NewButton(QStringLiteral("Load Report"), QStringLiteral("Button2"),
                        QStringLiteral("Load list of badges for character and list badges needed"), this);
    layout->Place(Button2, QRect(168, 8, 110, 41), AnchorTopLeft);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    for (const char* choice : BadgeTypeChoices)
        ComboBox1->addItem(QString::fromLatin1(choice));
    // Adding the first item to an empty combo box selects it, so the selection is taken away
    // again. The box stays disabled until EnableBadgeTypes.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEnabled(false);
    layout->Place(ComboBox1, QRect(288, 8, 225, 28), AnchorTopLeft);

    Button3 = NewButton(QStringLiteral("Options"), QStringLiteral("Button3"), QString(), this);
    layout->Place(Button3, QRect(745, 8, 94, 39), AnchorTopRight);

    BitBtn1 = NewButton(QString(), QStringLiteral("BitBtn1"), QStringLiteral("Read in all new chatlog files"), this);
    BitBtn1->setIcon(QIcon(ScanPicture()));
    BitBtn1->setIconSize(QSize(16, 16));
    layout->Place(BitBtn1, QRect(0, 8, 48, 38), AnchorTopLeft);

    // The tab order is not the order on screen: BitBtn1 stands leftmost but comes last.
    setTabOrder(Button1, Memo1);
    setTabOrder(Memo1, Button2);
    setTabOrder(Button2, ComboBox1);
    setTabOrder(ComboBox1, Button3);
    setTabOrder(Button3, BitBtn1);

    OpenChatDialog = NewOpenDialog(QStringLiteral("Open Chat Log File"), QStringLiteral("OpenChatDialog"), this);
    OpenReportDialog = NewOpenDialog(QStringLiteral("Open existing file"), QStringLiteral("OpenReportDialog"), this);

    resize(DesignClientSize);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    // Connected last, so that filling the combo box and resetting its index above do not reach
    // ComboBox1Change before report_ exists.
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm1::ComboBox1Change);
}

TForm1::~TForm1() = default;

void TForm1::UseDataModule(TData1& data)
{
    data_ = &data;
    // The report needs the data module, so it is created here and not in the constructor. Until
    // then report_ is null.
    report_ = std::make_unique<CharacterReport>(data, *pane_, *this);
}

void TForm1::UseOptionsForm(ToptionsForm& optionsForm) { optionsForm_ = &optionsForm; }

std::string TForm1::Caption() const { return caption_; }

void TForm1::SetCaption(const std::string& caption)
{
    // The text is also kept as given, so Caption returns the same bytes without a way back through
    // QString.
    caption_ = caption;
    setWindowTitle(ToQString(caption));
}

void TForm1::SelectBadgeType(int index)
{
    // Keeps currentIndexChanged from being sent, so a selection made by the program does not run
    // ComboBox1Change as a user's choice does. The block ends with the function.
    const QSignalBlocker quiet(ComboBox1);
    ComboBox1->setCurrentIndex(index);
}

void TForm1::EnableBadgeTypes() { ComboBox1->setEnabled(true); }

void TForm1::RunHandler(const std::function<void()>& action)
{
    // Exceptions must not travel through Qt's signal and event delivery, so they end here.
    try {
        action();
    } catch (const std::exception& e) {
        ShowError(e.what());
    } catch (...) {
        ShowError("Unknown error");
    }
}

void TForm1::ShowError(const std::string& message)
{
    std::unique_ptr<QMessageBox> box = MakeErrorBox(this, message);
    // The box has to finish first, because AbortChosen looks at the button that closed it.
    hooks_.runModal(*box);
    if (AbortChosen(*box))
        hooks_.abortProgram();
}

void TForm1::Button1Click()
{
    RunHandler([this] {
        // Set before each showing, since the options may have changed the directory in the
        // meantime.
        OpenChatDialog->setDirectory(DialogFolder(directories_.ChatLogDir));
        const std::optional<QString> file = hooks_.runFileDialog(*OpenChatDialog);
        // A cancelled dialog gives no file, and the handler ends before the pane or the data is
        // touched.
        if (!file)
            return;
        ChatImport import(*data_, *pane_, chooser_, directories_);
        import.ParseChatFile(ToBytes(QDir::toNativeSeparators(*file)));
    });
}

void TForm1::BitBtn1Click()
{
    RunHandler([this] {
        // Declared before the scan so that it is destroyed after it: the scan reports through its
        // callback.
        ScanProgressView progress(this);
        ChatImport import(*data_, *pane_, chooser_, directories_);
        ChatLogScan scan(import, *pane_, IniPropStorage1, directories_);
        scan.BitBtn1Click(progress.Callback());
    });
}

void TForm1::Button2Click()
{
    RunHandler([this] {
        OpenReportDialog->setDirectory(DialogFolder(directories_.OutputDir));
        const std::optional<QString> file = hooks_.runFileDialog(*OpenReportDialog);
        if (!file)
            return;
        report_->LoadReport(ToBytes(QDir::toNativeSeparators(*file)));
    });
}

void TForm1::Button3Click()
{
    RunHandler([this] {
        // The dialog object is used again and again. Filling it from the current directories
        // overwrites texts left by a cancelled visit.
        optionsForm_->SetDirectoryTexts(directories_.ChatLogDir, directories_.OutputDir);
        if (hooks_.runModal(*optionsForm_) != QDialog::Accepted)
            return;
        ApplyDirectoryOptions(optionsForm_->ChatLogDirText(), optionsForm_->OutputDirText(), directories_,
                              IniPropStorage1);
    });
}

void TForm1::ComboBox1Change(int index)
{
    RunHandler([this, index] { report_->ComboBox1Change(index); });
}

void TForm1::FormShow()
{
    RunHandler([this] { LoadStoredDirectories(IniPropStorage1, directories_); });
}

void TForm1::FormClose()
{
    // A failed save shows its error box, but closeEvent still accepts the close afterwards.
    RunHandler([this] { IniPropStorage1.SaveStoredValues(); });
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again when a hidden window reappears. Loading a second time would replace
    // directories changed since the first.
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The window cannot refuse to close; it saves once.
    if (!closed_) {
        // Set before FormClose, because an error box there can run its own event loop, in which
        // another close event may arrive.
        closed_ = true;
        FormClose();
    }
    event->accept();
}

} // namespace hl::gui
