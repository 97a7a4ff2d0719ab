// The main window's Watch control: a checkable "Watch" button between the
// badge type list and "Options" that follows the chat log directory while the
// game is played, a status line (in the window's status bar) naming the
// watched file and the current character, a line in the output pane for each
// login and each new badge, and, when chosen in the button's context menu, a
// system tray notification for each new badge. Whether Watch is ticked, and
// whether notifications are wanted, are kept in "honorledger.ini" in a
// section of their own. A problem of the watch is one line in the pane when
// it begins and one when it is over, and stands in the status line
// meanwhile.
//
// With several chat log folders (one per game account) each is followed by a
// watcher of its own, with its own current character and newest log.
//
// A thread waits for the directory to change; the reading, importing and
// saving run on the window's thread, between the window's other handlers, so
// a scan or a parse of the window and the watcher never write at once.
#pragma once

#include "host/WatchHost.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSystemTrayIcon;
class QWidget;

namespace hl {
class BadgeDatabase;
class ChatLogWatcher;
class DirectoryChangeNotifier;
class LockWaitNotice;
class OrphanOwnerChooser;
class OutputPane;
class SettingsStore;
class WatchLoop;
struct Directories;
} // namespace hl

namespace hl::gui {

class AnchorLayout;

// The section and keys of the Watch control in the settings file.
inline constexpr const char* WatchSection = "Watch";
inline constexpr const char* WatchingKey = "Watching";
inline constexpr const char* TrayNotificationKey = "TrayNotification";

// Owned by the window and ended before the window's settings, directories
// and pane go; its widgets are the window's children.
class WatchControl : public QObject, public WatchHost {
    Q_OBJECT
public:
    // `pane` is the engine's view of `outputText`.
    WatchControl(QWidget& window, AnchorLayout& layout, const Directories& directories, SettingsStore& settings,
                 OutputPane& pane, QPlainTextEdit& outputText, OrphanOwnerChooser& chooser);
    ~WatchControl() override;

    QPushButton* watchButton;   // "Watch", checkable
    QLabel* statusLabel;        // the watched file and the current character, elided
    QAction* trayAction;        // "Notify in the system tray", checkable

    bool Watching() const { return watcher_ != nullptr; }

    // How a save that waits for another program's import shows it.
    void UseLockWaitNotice(LockWaitNotice& notice) { lockWaitNotice_ = &notice; }

    // Ticks Watch when the settings file says it was ticked (after the stored
    // directories are restored).
    void RestoreState();
    // Ends the watch as the window closes; the stored state stays ticked.
    void Shutdown();
    // The directories changed (Options): a running watch starts again on them.
    void DirectoriesChanged();

    // What the watcher reports.
    void WatchLine(const std::string& line, WatchLineKind kind) override;
    void WatchStatus(const std::string& file, const std::string& character) override;
    void WatchError(const std::string& message) override;
    void WatchErrorCleared(const std::string& message, const std::string& line) override;

    // Takes in what the game wrote (what a notification leads to). Public so
    // that a test can drive the watch without waiting for the thread.
    void TakeNewLines(bool lookForNewFiles);

signals:
    // A line the watch has just added to the pane.
    void lineShown(const QString& line, hl::WatchLineKind kind);

public slots:
    // Watch ticked or unticked by the user: starts or ends the watch and
    // stores the state.
    void SetWatching(bool on);

private:
    void Start();
    // Ends the watch; `offerOrphans` lets the user give away the orphans met.
    void Stop(bool offerOrphans);
    void ShowStatus(const QString& text, const QString& detail);
    // The problems when there are any, else the file and the character.
    void ShowWatchStatus();
    void SayLine(const std::string& line);

    QWidget& window_;
    const Directories& directories_;
    SettingsStore& settings_;
    OutputPane& pane_;
    QPlainTextEdit& outputText_;
    OrphanOwnerChooser& chooser_;
    LockWaitNotice* lockWaitNotice_ = nullptr;

    std::unique_ptr<BadgeDatabase> data_;
    std::unique_ptr<DirectoryChangeNotifier> notifier_;
    std::unique_ptr<ChatLogWatcher> watcher_;
    std::unique_ptr<WatchLoop> loop_;
    std::thread waiter_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> posted_{false};
    std::atomic<bool> namesChanged_{false};
    QSystemTrayIcon* tray_ = nullptr;

    std::string file_, character_;      // as the watcher last reported them
    bool statusKnown_ = false;          // whether the watcher reported them yet
    std::vector<std::string> problems_;   // told and not over, oldest first
    // Told before a restart on new directories: not told again when the new
    // watch meets them too.
    std::vector<std::string> carriedProblems_;
    std::string followingLine_;         // the last "Watching" line shown

    // The chat log folders after the first (other game accounts), each
    // followed by a watcher of its own, with its own waiting thread; their
    // work runs on the window's thread too.
    struct Follower {
        std::unique_ptr<DirectoryChangeNotifier> notifier;
        std::unique_ptr<ChatLogWatcher> watcher;
        std::unique_ptr<WatchLoop> loop;
        std::thread waiter;
        std::atomic<bool> posted{false};
        std::atomic<bool> namesChanged{false};
    };
    std::vector<std::unique_ptr<Follower>> others_;
};

} // namespace hl::gui
