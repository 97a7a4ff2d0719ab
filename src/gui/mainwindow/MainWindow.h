// The main window: the buttons of every action, the drop-down list of badge
// types and the output pane that every action reports to. It holds the two
// directory settings and the settings store, and runs each action as a
// handler that reports any error it does not handle in the error box.
#pragma once

#include "widgets/DialogHooks.h"
#include "mainwindow/LockWaitView.h"
#include "mainwindow/MemoPane.h"
#include "mainwindow/OrphanBadgeSelector.h"

#include "badgedb/CharacterReport.h"
#include "host/Directories.h"
#include "host/WatchHost.h"
#include "settings/SettingsStore.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QComboBox;
class QFileDialog;
class QFileSystemWatcher;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QStatusBar;

namespace hl {
class BadgeDatabase;
class ImportTally;
struct ScanOutcome;
}

namespace hl::gui {

class CharactersWindow;
class OptionsDialog;
class WatchControl;

// The badge type list's tooltip while an import has left it nothing to list.
inline constexpr const char* BadgeTypesAfterImportTip =
    "An import closed the report: Load Report lists the badge types again";

// The status bar's word after Load Report on what looks like a chat log.
inline constexpr const char* ChatLogReportMessage =
    "This file looks like a chat log, not a badge list: Parse Chatfile reads chat logs";

// What the empty pane says while no chat log directory is set.
inline constexpr const char* FirstStepText =
    "To begin: press Options and choose the game's chat log folder (Find… looks for it), then press the scan "
    "button at the top left to read every chat log in it.";

class MainWindow : public QWidget, public ReportHost {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The badge database and the options dialog, created after this window.
    void UseBadgeDatabase(BadgeDatabase& data);
    void UseOptionsDialog(OptionsDialog& optionsDialog);

    // Components, in declaration order.
    QPushButton* scanButton;
    QPushButton* parseButton;
    QPushButton* reportButton;
    QPushButton* optionsButton;
    QComboBox* badgeTypeList;
    QPlainTextEdit* outputText;
    QFileDialog* chatFileDialog;
    QFileDialog* reportFileDialog;
    QStatusBar* statusBar;   // the watch's status, along the bottom edge
    QToolButton* charactersButton;   // in the status bar: opens the Characters window
    QFileDialog* exportFileDialog;   // where a badge type listing is exported to
    QAction* exportAction;   // "Export CSV…" of the badge type listing shown

    const Directories& Dirs() const { return directories_; }
    // The settings store (the stored directories and the scan's keys).
    SettingsStore& Settings() { return settings_; }
    // The report of the character loaded last (empty before the first one).
    const CharacterReport& Report() const { return *report_; }
    MemoPane& Pane() { return *pane_; }
    // How this window shows its dialogs and ends the program on Abort.
    DialogHooks& Hooks() { return hooks_; }
    // The Watch button, its status line and the watch it runs.
    WatchControl& Watch() { return *watch_; }
    // The Characters window; nullptr until it is first opened.
    CharactersWindow* Characters() const { return characters_; }

    // What the character report needs of the window.
    std::string Caption() const override;
    void SetCaption(const std::string& caption) override;
    void SelectBadgeType(int index) override;
    void EnableBadgeTypes() override;

    // Shows `message` in the status bar (what an action did).
    void SayInStatusBar(const QString& message);

    // Runs `action` as a handler: an error that escapes it is shown in the
    // error box, and the program ends when the user chooses Abort there.
    void RunHandler(const std::function<void()>& action);

public slots:
    // The scan button: reads in every new chat log file.
    void ScanNewChatLogs();
    // "Parse Chatfile".
    void ParseChatFile();
    // "Load Report".
    void LoadReport();
    // "Options": on OK the directories are in force and in the settings file.
    void ShowOptions();
    // Opens the Characters window (or brings it to the front).
    void ShowCharacters();
    // Load Report on a list file chosen elsewhere (the Characters window).
    void LoadReportFile(const std::string& path);
    // Writes what the badge type list shows for the loaded report as CSV.
    void ExportBadgeTypeCsv();
    // Badge lists may have changed: an open Characters window reads them again.
    void ListsChanged();
    // A badge type chosen in the drop-down list.
    void ShowBadgeType(int index);
    // When the window is first shown: restores the stored directories.
    void RestoreDirectories();
    // When the window closes: saves the stored directories (again).
    void SaveDirectories();

    // The watch added `line` to the pane: after a badge an open Characters
    // window reads the lists again, and the report on show is shown again
    // when its list changed, once the watch's batch of lines is done.
    void WatchLineShown(const QString& line, hl::WatchLineKind kind);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowError(const std::string& message);
    // The pane's word on the first step, shown while no chat log directory is set.
    void ShowFirstStep();
    void RefreshReport();
    // Shows the report again once the action under way is over, when its
    // list changed.
    void ScheduleRefresh();
    // After an import: the badge type list shown disabled, with its reason.
    void BadgeTypesFollowConnection();
    // After Load Report: says so when the file looks like a chat log.
    void SayIfChatLogReport();
    // Puts the Characters window beside this one, or below its buttons.
    void PlaceCharacters();
    // Follows the list file of the report on show, whoever writes it.
    void FollowReportFile();
    // What the status bar says after a scan that read no file.
    QString NoNewChatLogsLine() const;
    // What the status bar says after a scan.
    QString ScanSummary(const ScanOutcome& outcome, const ImportTally& tally) const;
    // Scrolls the pane to its last line.
    void ShowPaneEnd();

    SettingsStore settings_;
    Directories directories_;
    std::unique_ptr<MemoPane> pane_;
    DialogHooks hooks_;
    DialogOrphanChooser chooser_;
    LockWaitView lockWait_{this};
    BadgeDatabase* data_ = nullptr;
    std::unique_ptr<CharacterReport> report_;
    OptionsDialog* optionsDialog_ = nullptr;
    std::string caption_;
    bool refreshDue_ = false;
    QFileSystemWatcher* reportFileWatcher_ = nullptr;
    QStringList watchBadgeLines_;   // since the last refresh, shown again after it
    CharactersWindow* characters_ = nullptr;
    bool shown_ = false;
    bool closed_ = false;
    std::unique_ptr<WatchControl> watch_;   // last: ended before what it uses goes
};

} // namespace hl::gui
