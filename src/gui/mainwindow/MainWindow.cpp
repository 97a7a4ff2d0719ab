#include "mainwindow/MainWindow.h"

#include "widgets/AnchorLayout.h"
#include "widgets/BusyScope.h"
#include "characters/CharactersWindow.h"
#include "characters/PlaceBeside.h"
#include "widgets/CompletionPopup.h"
#include "widgets/EnterKey.h"
#include "widgets/ErrorBox.h"
#include "widgets/RefusalBox.h"
#include "widgets/GuiText.h"
#include "widgets/IconArt.h"
#include "mainwindow/OptionsDialog.h"
#include "mainwindow/ScanProgressView.h"
#include "widgets/ScreenFit.h"
#include "mainwindow/WatchControl.h"

#include "badgedb/BadgeDatabase.h"
#include "import/ChatImport.h"
#include "chatlog/ChatLine.h"
#include "import/ChatLogScan.h"
#include "host/RefusedFile.h"
#include "import/FileImport.h"
#include "lists/ImportTally.h"
#include "roster/RosterTables.h"
#include "journal/JournalGaps.h"
#include "chatlog/DirectoryOptions.h"
#include "text/FileSystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <exception>
#include <optional>
#include <utility>

namespace hl::gui {

namespace {

constexpr QSize DesignClientSize(845, 550);
// How long a refresh of the report waits for the action under way.
constexpr int RefreshRetryMs = 200;
// The least room the Characters window takes beside this window.
constexpr QSize CharactersLeast(420, 300);
// How long a message stays in the status bar over the watch's status.
constexpr int MessageOverWatchMs = 20000;
// The least space between two controls side by side.
constexpr int ControlGap = 8;
// The file dialogs open wide enough for a file's name, size, type and date
// (kept on the screen, as every window).
constexpr QSize FileDialogSize(760, 460);

QPushButton* NewButton(const QString& caption, const QString& name, const QString& hint, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    PressOnEnter(*button);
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
    // The size, type and date columns as wide as what they show; the name
    // takes the rest.
    if (auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* columns = files->header();
        columns->setStretchLastSection(false);
        columns->setSectionResizeMode(QHeaderView::ResizeToContents);
        columns->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    dialog->resize(FileDialogSize);
    KeepCompletionPopupsInside(*dialog);
    return dialog;
}

// The folder a file dialog opens in: `directory` as the engine holds it,
// resolved against the working directory (an empty text means the working
// directory itself).
QString DialogFolder(const std::string& directory) { return QDir(ToQString(directory)).absolutePath(); }

// Opens `dialog` in `folder` with no file name filled in: a name left from
// the last time may name a file of another folder.
void OpenIn(QFileDialog& dialog, const std::string& folder)
{
    dialog.setDirectory(DialogFolder(folder));
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->clear();
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent), chooser_(this, hooks_.runModal)
{
    setObjectName(QStringLiteral("Form1"));
    caption_ = MainWindowCaption;
    setWindowTitle(QString::fromLatin1(MainWindowCaption));

    // Along the bottom edge, below the designed client area: the watch's
    // status.
    statusBar = new QStatusBar(this);
    // At the status bar's right end, where it fits at every scale: the
    // Characters window.
    charactersButton = new QToolButton(statusBar);
    charactersButton->setObjectName(QStringLiteral("CharactersButton"));
    charactersButton->setText(QStringLiteral("&Characters"));
    charactersButton->setToolTip(QStringLiteral("Every character's badges, and who still needs a badge"));
    charactersButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    statusBar->addPermanentWidget(charactersButton);
    PressOnEnter(*charactersButton);
    statusBar->setObjectName(QStringLiteral("StatusBar"));
    const int statusBarHeight = statusBar->sizeHint().height();
    auto* layout = new AnchorLayout(this, DesignClientSize + QSize(0, statusBarHeight));

    parseButton = NewButton(QStringLiteral("&Parse Chatfile"), QStringLiteral("Button1"),
                        QStringLiteral("Load in and parse chatlog file"), this);
    layout->Place(parseButton, QRect(50, 8, 110, 40), AnchorTopLeft);

    outputText = new QPlainTextEdit(this);
    outputText->setObjectName(QStringLiteral("Memo1"));
    layout->Place(outputText, QRect(2, 54, 837, 490), AnchorAll);
    pane_ = std::make_unique<MemoPane>(*outputText);

    reportButton = NewButton(QStringLiteral("&Load Report"), QStringLiteral("Button2"),
                        QStringLiteral("Load list of badges for character and list badges needed"), this);
    layout->Place(reportButton, QRect(168, 8, 110, 41), AnchorTopLeft);

    badgeTypeList = new QComboBox(this);
    badgeTypeList->setObjectName(QStringLiteral("ComboBox1"));
    badgeTypeList->setEditable(false);
    for (const char* choice : BadgeTypeChoices)
        badgeTypeList->addItem(QString::fromLatin1(choice));
    badgeTypeList->setCurrentIndex(-1);
    badgeTypeList->setEnabled(false);
    layout->Place(badgeTypeList, QRect(288, 8, 225, 28), AnchorTopLeft);

    optionsButton = NewButton(QStringLiteral("&Options"), QStringLiteral("Button3"), QString(), this);
    layout->Place(optionsButton, QRect(745, 8, 94, 39), AnchorTopRight);

    watch_ = std::make_unique<WatchControl>(*this, *layout, directories_, settings_, *pane_, *outputText, chooser_);
    watch_->UseLockWaitNotice(lockWait_);
    PressOnEnter(*watch_->watchButton);
    statusBar->addWidget(watch_->statusLabel, 1);
    layout->Place(statusBar, QRect(QPoint(0, DesignClientSize.height()), QSize(DesignClientSize.width(), statusBarHeight)),
                  AnchorLeft | AnchorRight | AnchorBottom);
    // In a narrow window the badge type list gives way to Watch and Options.
    layout->KeepClearOf(badgeTypeList, watch_->watchButton, ControlGap);

    scanButton = NewButton(QString(), QStringLiteral("BitBtn1"), QStringLiteral("Read in all new chatlog files"), this);
    scanButton->setIcon(ScanPicture());
    scanButton->setIconSize(QSize(ScanPictureSize, ScanPictureSize));
    layout->Place(scanButton, QRect(0, 8, 48, 38), AnchorTopLeft);

    // Alt and the underlined letter press each button; the scan button,
    // which shows a picture, answers to Alt+S.
    scanButton->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));

    // Tab goes as the eye reads: the row of buttons from left to right, the
    // pane below them, the status bar's button at the bottom.
    outputText->setTabChangesFocus(true);
    setTabOrder(scanButton, parseButton);
    setTabOrder(parseButton, reportButton);
    setTabOrder(reportButton, badgeTypeList);
    setTabOrder(badgeTypeList, watch_->watchButton);
    setTabOrder(watch_->watchButton, optionsButton);
    setTabOrder(optionsButton, outputText);
    setTabOrder(outputText, charactersButton);
    // The first focus is Parse Chatfile's, wherever the status bar's button
    // stands in the chain of children.
    parseButton->setFocus();

    chatFileDialog = NewOpenDialog(QStringLiteral("Open Chat Log File"), QStringLiteral("OpenChatDialog"), this);
    // Parse Chatfile also takes the character exports of the web tracker Badger.
    chatFileDialog->setNameFilters({QStringLiteral("Chat logs, build files and Badger exports (*.txt *.json *.gz)"),
                                    QStringLiteral("Text files (*.txt)"), QStringLiteral("Badger exports (*.json *.gz)"),
                                    QStringLiteral("All files (*)")});
    reportFileDialog = NewOpenDialog(QStringLiteral("Open existing file"), QStringLiteral("OpenReportDialog"), this);
    exportFileDialog = new QFileDialog(this, QStringLiteral("Export CSV"));
    exportFileDialog->setObjectName(QStringLiteral("ExportDialog"));
    exportFileDialog->setAcceptMode(QFileDialog::AcceptSave);
    exportFileDialog->setFileMode(QFileDialog::AnyFile);
    exportFileDialog->setDefaultSuffix(QStringLiteral("csv"));
    exportFileDialog->setNameFilters({QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*)")});
    exportFileDialog->resize(FileDialogSize);
    KeepCompletionPopupsInside(*exportFileDialog);

    // No smaller than every control needs, whole and apart.
    ensurePolished();
    setMinimumSize(layout->minimumSize());
    // Opens centred on its screen, and no larger than the screen.
    resize(layout->sizeHint());
    ScreenFit::PlaceCentred(*this);

    connect(scanButton, &QPushButton::clicked, this, &MainWindow::ScanNewChatLogs);
    connect(parseButton, &QPushButton::clicked, this, &MainWindow::ParseChatFile);
    connect(reportButton, &QPushButton::clicked, this, &MainWindow::LoadReport);
    connect(optionsButton, &QPushButton::clicked, this, &MainWindow::ShowOptions);
    connect(badgeTypeList, &QComboBox::currentIndexChanged, this, &MainWindow::ShowBadgeType);
    connect(watch_.get(), &WatchControl::lineShown, this, &MainWindow::WatchLineShown);
    connect(charactersButton, &QToolButton::clicked, this, &MainWindow::ShowCharacters);
    // A message of an earlier action gives way to the watch's status.
    connect(watch_->watchButton, &QPushButton::toggled, statusBar, [this](bool on) {
        if (on)
            statusBar->clearMessage();
    });

    // The report on show follows its list file, whoever writes it (the
    // watch, a scan, the command line): a save replaces the file, so its
    // directory is followed too.
    reportFileWatcher_ = new QFileSystemWatcher(this);
    connect(reportFileWatcher_, &QFileSystemWatcher::fileChanged, this, &MainWindow::ScheduleRefresh);
    connect(reportFileWatcher_, &QFileSystemWatcher::directoryChanged, this, &MainWindow::ScheduleRefresh);

    // "Export CSV…" of the listing shown: Ctrl+E, or the output pane's
    // context menu.
    exportAction = new QAction(QStringLiteral("Export CSV…"), this);
    exportAction->setObjectName(QStringLiteral("ExportAction"));
    exportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    addAction(exportAction);
    connect(exportAction, &QAction::triggered, this, &MainWindow::ExportBadgeTypeCsv);
    outputText->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(outputText, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        std::unique_ptr<QMenu> menu(outputText->createStandardContextMenu());
        menu->addSeparator();
        exportAction->setEnabled(data_ && data_->Connected());
        menu->addAction(exportAction);
        menu->exec(outputText->viewport()->mapToGlobal(at));
        exportAction->setEnabled(true);
    });
}

MainWindow::~MainWindow() = default;

void MainWindow::UseBadgeDatabase(BadgeDatabase& data)
{
    data_ = &data;
    report_ = std::make_unique<CharacterReport>(data, *pane_, *this);
}

void MainWindow::UseOptionsDialog(OptionsDialog& optionsDialog) { optionsDialog_ = &optionsDialog; }

std::string MainWindow::Caption() const { return caption_; }

void MainWindow::SetCaption(const std::string& caption)
{
    caption_ = caption;
    setWindowTitle(ToQString(caption));
}

void MainWindow::SelectBadgeType(int index)
{
    const QSignalBlocker quiet(badgeTypeList);
    badgeTypeList->setCurrentIndex(index);
}

void MainWindow::EnableBadgeTypes()
{
    badgeTypeList->setEnabled(true);
    badgeTypeList->setToolTip(QString());
}

void MainWindow::BadgeTypesFollowConnection()
{
    // An import closes the connection: the types list nothing until the
    // next Load Report, and the list says so.
    if (!badgeTypeList->isEnabled() || !data_ || data_->Connected())
        return;
    badgeTypeList->setEnabled(false);
    badgeTypeList->setToolTip(QString::fromLatin1(BadgeTypesAfterImportTip));
}

void MainWindow::RunHandler(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        ShowError(e.what());
    } catch (...) {
        ShowError("Unknown error");
    }
}

void MainWindow::ShowError(const std::string& message)
{
    std::unique_ptr<QMessageBox> box = MakeErrorBox(this, message);
    hooks_.runModal(*box);
    if (AbortChosen(*box))
        hooks_.abortProgram();
}

void MainWindow::ParseChatFile()
{
    bool chosen = false;
    RunHandler([this, &chosen] {
        OpenIn(*chatFileDialog, directories_.ChatLogDir);
        const std::optional<QString> file = hooks_.runFileDialog(*chatFileDialog);
        if (!file)
            return;
        chosen = true;
        statusBar->clearMessage();
        ImportTally tally;
        FileImport import(*data_, *pane_, chooser_, directories_);
        import.SetLockWaitNotice(&lockWait_);
        import.SetTally(&tally);
        // A Badger export of many characters shows how far it got (the
        // window made at its first word, so no other import has one; shown
        // only when it takes long enough to be worth it).
        std::optional<ScanProgressView> progress;
        import.SetProgress([this, &progress](const ScanProgress& p) {
            if (!progress) {
                progress.emplace(this);
                progress->ForImport(QStringLiteral("Import a Badger export"),
                                    QStringLiteral("Importing character %1 of %2"),
                                    QStringLiteral("Imported %1 characters"));
            }
            progress->Update(p);
        });
        FileKind kind = FileKind::ChatLog;
        try {
            kind = import.ImportFile(ToBytes(QDir::toNativeSeparators(*file)));
        } catch (const RefusedFile& refused) {
            // Nothing was written: said plainly, the pane left as it was.
            SayInStatusBar(NotImportedLine(refused.what()));
            std::unique_ptr<QMessageBox> box = MakeRefusalBox(this, refused.what());
            hooks_.runModal(*box);
            return;
        }
        SayInStatusBar(ToQString(tally.Summary(kind == FileKind::BuildFile       ? "Build file"
                                               : kind == FileKind::TrackerExport ? "Badger export"
                                                                                 : "Parse")));
        ShowPaneEnd();
    });
    if (chosen)
        ListsChanged();
    BadgeTypesFollowConnection();
}

void MainWindow::ScanNewChatLogs()
{
    statusBar->clearMessage();
    ScanOutcome outcome;
    QString summary;
    RunHandler([&] {
        BusyScope busy;
        // The scan's lines reach the pane in blocks, at each update of the
        // progress window and at the end.
        const MemoPane::Holding holding(*pane_);
        ScanProgressView progress(this);
        progress.BeforeUpdate([this] { pane_->Flush(); });
        busy.AllowInputTo(progress.Dialog());
        ImportTally tally;
        ChatImport import(*data_, *pane_, chooser_, directories_);
        import.SetLockWaitNotice(&lockWait_);
        import.SetTally(&tally);
        ChatLogScan scan(import, *pane_, settings_, directories_);
        outcome = scan.ScanNewChatLogs(progress.Callback(), &progress);
        summary = ScanSummary(outcome, tally);
    });
    // The pane's lines are all in now: its end in view.
    ShowPaneEnd();
    if (!summary.isEmpty())
        SayInStatusBar(summary);
    ListsChanged();
    BadgeTypesFollowConnection();
}

QString MainWindow::ScanSummary(const ScanOutcome& outcome, const ImportTally& tally) const
{
    // Of several chat log folders, the ones that could not be read.
    QString missing;
    for (const auto& folder : outcome.missingFolders)
        missing += QStringLiteral("; ") + ToQString(FolderNotFoundLine(folder));
    if (outcome.cancelled)
        return ToQString(tally.Summary("Scan cancelled after reading " + std::to_string(outcome.filesRead) + " of "
                                       + CountOf(outcome.filesListed, "chat log file", "chat log files")))
               + missing;
    if (outcome.filesRead == 0)
        return outcome.missingFolders.empty() ? NoNewChatLogsLine() : QStringLiteral("No new chat log files") + missing;
    return ToQString(tally.Summary("Scan of " + CountOf(outcome.filesRead, "chat log file", "chat log files")))
           + missing;
}

void MainWindow::ShowPaneEnd()
{
    outputText->verticalScrollBar()->setValue(outputText->verticalScrollBar()->maximum());
}

QString MainWindow::NoNewChatLogsLine() const
{
    const QString dir = ToQString(directories_.ChatLogDir);
    if (directories_.ChatLogDir.empty())
        return QStringLiteral("No new chat log files: no chat log directory is set (Options)");
    if (!DirectoryExists(directories_.ChatLogDir))
        return QStringLiteral("No new chat log files: the chat log directory \"%1\" does not exist").arg(dir);
    return QStringLiteral("No new chat log files in %1").arg(dir);
}

void MainWindow::SayInStatusBar(const QString& message)
{
    // Over the watch's status for a while; for good when nothing is watched.
    statusBar->showMessage(message, watch_->Watching() ? MessageOverWatchMs : 0);
}

void MainWindow::LoadReport()
{
    RunHandler([this] {
        OpenIn(*reportFileDialog, directories_.OutputDir);
        const std::optional<QString> file = hooks_.runFileDialog(*reportFileDialog);
        if (!file)
            return;
        statusBar->clearMessage();
        report_->LoadReport(ToBytes(QDir::toNativeSeparators(*file)));
        SayIfChatLogReport();
    });
    FollowReportFile();
}

void MainWindow::SayIfChatLogReport()
{
    // Its lines stay as the report gives them (each "not in database");
    // the status bar says once what the file is.
    if (LooksLikeChatLog(report_->ReportList().Entries()))
        SayInStatusBar(QString::fromLatin1(ChatLogReportMessage));
}

void MainWindow::ShowOptions()
{
    bool accepted = false;
    RunHandler([this, &accepted] {
        optionsDialog_->SetDirectoryTexts(directories_.ChatLogDir, directories_.OutputDir);
        optionsDialog_->SetMoreChatLogDirs(directories_.MoreChatLogDirs);
        if (hooks_.runModal(*optionsDialog_) != QDialog::Accepted)
            return;
        accepted = true;
        statusBar->clearMessage();
        const std::string chatLogDirBefore = directories_.ChatLogDir;
        std::vector<std::string> chatLogTexts{optionsDialog_->ChatLogDirText()};
        const std::vector<std::string> more = optionsDialog_->MoreChatLogDirTexts();
        chatLogTexts.insert(chatLogTexts.end(), more.begin(), more.end());
        ApplyDirectoryOptions(chatLogTexts, optionsDialog_->OutputDirText(), directories_, settings_);
        // Kept at once, in one write: a logout ends the program without
        // closing its window.
        SaveDirectorySettings(settings_, directories_, chatLogDirBefore);
        watch_->DirectoriesChanged();
        const std::string warning = NoChatLogsWarning(directories_.ChatLogDir);
        if (!warning.empty())
            SayInStatusBar(ToQString(warning));
    });
    // The output directory may be another one now.
    if (accepted) {
        ShowFirstStep();
        ListsChanged();
    }
}

void MainWindow::ShowCharacters()
{
    const bool opening = !characters_ || !characters_->isVisible();
    if (!characters_) {
        // A character chosen there: its report here, this window in front.
        characters_ = new CharactersWindow(directories_, settings_,
                                           [this](const std::string& path) {
                                               LoadReportFile(path);
                                               raise();
                                               activateWindow();
                                           },
                                           this);
        // Its lines in the pane, as a scan's.
        characters_->bringJournalIntoLists = [this] {
            RunHandler([this] {
                pane_->ClearOutput();
                BringJournalGapsIntoLists(directories_.OutputDir, *pane_, &lockWait_);
            });
            ShowPaneEnd();
            ListsChanged();
        };
    } else if (opening) {
        characters_->Refresh();
    }
    // Where it was left, else beside this window.
    if (opening && !characters_->PlaceKept())
        PlaceCharacters();
    characters_->show();
    characters_->raise();
    characters_->activateWindow();
}

void MainWindow::PlaceCharacters()
{
    // Its frame is taken to be as this window's.
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const int buttonsBottom = mapToGlobal(QPoint(0, outputText->y())).y() - 1;
    const QSize least = characters_->minimumSizeHint().expandedTo(CharactersLeast).grownBy(frame);
    const QRect place = PlaceBeside(outer, buttonsBottom, characters_->size().grownBy(frame), least,
                                    screen()->availableGeometry());
    characters_->setGeometry(place.marginsRemoved(frame));
}

void MainWindow::LoadReportFile(const std::string& path)
{
    RunHandler([this, &path] {
        statusBar->clearMessage();
        report_->LoadReport(path);
        SayIfChatLogReport();
    });
    FollowReportFile();
}

void MainWindow::FollowReportFile()
{
    if (!report_ || report_->ReportFile().empty())
        return;
    const QFileInfo file(ToQString(report_->ReportFile()));
    const QStringList wanted{file.absoluteFilePath(), file.absolutePath()};
    QStringList followed = reportFileWatcher_->files() + reportFileWatcher_->directories();
    followed.removeIf([&](const QString& path) { return wanted.contains(path); });
    if (!followed.isEmpty())
        reportFileWatcher_->removePaths(followed);
    for (const QString& path : wanted) {
        if (!reportFileWatcher_->files().contains(path) && !reportFileWatcher_->directories().contains(path)
            && QFileInfo::exists(path))
            reportFileWatcher_->addPath(path);
    }
}

void MainWindow::ExportBadgeTypeCsv()
{
    RunHandler([this] {
        // Only what a report left to show: after an import the listings show nothing.
        if (!data_->Connected() || badgeTypeList->currentIndex() < 0)
            return;
        exportFileDialog->setDirectory(DialogFolder(directories_.OutputDir));
        exportFileDialog->selectFile(ToQString(caption_) + QStringLiteral(".csv"));
        const std::optional<QString> file = hooks_.runFileDialog(*exportFileDialog);
        if (!file)
            return;
        WriteCsvFile(ToBytes(QDir::toNativeSeparators(*file)),
                     BadgeTypeTable(*report_, badgeTypeList->currentIndex(), caption_, *data_));
    });
}

void MainWindow::ListsChanged()
{
    if (characters_ && characters_->isVisible())
        characters_->Refresh();
}

void MainWindow::ShowBadgeType(int index)
{
    RunHandler([this, index] { report_->ShowBadgeType(index); });
}

void MainWindow::WatchLineShown(const QString& line, WatchLineKind kind)
{
    if (kind == WatchLineKind::Badge) {
        watchBadgeLines_ << line;
        ListsChanged();
    }
    if (kind == WatchLineKind::Login || kind == WatchLineKind::Following)
        return;
    ScheduleRefresh();
}

void MainWindow::ScheduleRefresh()
{
    if (refreshDue_)
        return;
    refreshDue_ = true;
    QTimer::singleShot(0, this, &MainWindow::RefreshReport);
}

void MainWindow::RefreshReport()
{
    // Not in the middle of another action (a scan, a dialog): after it.
    if (BusyScope::Active() || QApplication::activeModalWidget() != nullptr) {
        QTimer::singleShot(RefreshRetryMs, this, &MainWindow::RefreshReport);
        return;
    }
    refreshDue_ = false;
    const QStringList lines = std::exchange(watchBadgeLines_, {});
    if (!report_)
        return;
    // A replaced file is followed anew. While no file stands at the list's
    // place (taken away, a folder put there) the report stays as it is.
    FollowReportFile();
    if (!report_->ReportFile().empty() && !QFileInfo(ToQString(report_->ReportFile())).isFile())
        return;
    RunHandler([&] {
        if (!report_->RefreshReport(badgeTypeList->currentIndex()))
            return;
        // What the watch said stays in sight below the report.
        for (const QString& line : lines)
            pane_->AppendOutputLine(ToBytes(line));
        outputText->verticalScrollBar()->setValue(outputText->verticalScrollBar()->maximum());
    });
}

void MainWindow::RestoreDirectories()
{
    RunHandler([this] { LoadStoredDirectories(settings_, directories_); });
    ShowFirstStep();
}

void MainWindow::ShowFirstStep()
{
    // Over the empty pane only; the pane's text is never touched.
    outputText->setPlaceholderText(directories_.ChatLogDir.empty() ? QString::fromUtf8(FirstStepText) : QString());
}

void MainWindow::SaveDirectories()
{
    RunHandler([this] { settings_.SaveStoredValues(); });
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    RestoreDirectories();
    watch_->RestoreState();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The window cannot refuse to close; it saves once.
    if (!closed_) {
        closed_ = true;
        watch_->Shutdown();
        SaveDirectories();
    }
    event->accept();
}

} // namespace hl::gui
