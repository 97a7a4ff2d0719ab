/*
 * Runs the live watch of the chat log behind a toggle button, a status label and optional tray
 * messages. Switching the button on saves the choice and builds a chain of database, notifier,
 * watcher and loop. A waiter thread then blocks on the loop and, after a change, only queues a
 * call, so new lines are read on this object's own thread. Lines, status and errors are shown
 * through WatchLine, WatchStatus and WatchError. Stop must end the thread before it takes the
 * chain down.
 */
#include "WatchControl.h"

#include "AnchorLayout.h"
#include "ElidedLabel.h"
#include "GuiText.h"
#include "IconArt.h"

#include "badgedb/BadgeDatabase.h"
#include "watch/ChatLogWatcher.h"
#include "watch/DirectoryChangeNotifier.h"
#include "watch/WatchLoop.h"
#include "host/Directories.h"
#include "host/OutputPane.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSystemTrayIcon>
#include <QWidget>

namespace hl::gui {

WatchControl::WatchControl(QWidget& window, AnchorLayout& layout, const Directories& directories,
                           SettingsStore& settings, OutputPane& pane, QPlainTextEdit& outputText,
                           OrphanOwnerChooser& chooser)
    : window_(window), directories_(directories), settings_(settings), pane_(pane), outputText_(outputText),
      chooser_(chooser)
{
    watchButton = new QPushButton(QStringLiteral("Watch"), &window);
    watchButton->setObjectName(QStringLiteral("WatchButton"));
    watchButton->setCheckable(true);
    watchButton->setIcon(WatchPicture());
    watchButton->setIconSize(QSize(ScanPictureSize, ScanPictureSize));
    watchButton->setToolTip(QStringLiteral("Import each badge while the game is played"));
    layout.Place(watchButton, QRect(653, 8, 84, 38), AnchorTopRight);

    // The window puts it in its status bar.
    statusLabel = new ElidedLabel(&window);
    statusLabel->setObjectName(QStringLiteral("WatchStatus"));

    trayAction = new QAction(QStringLiteral("Notify in the system tray"), watchButton);
    trayAction->setCheckable(true);
    watchButton->addAction(trayAction);
    // Right-clicking the button shows a menu that Qt builds from the widget's own actions, here
    // the tray switch.
    watchButton->setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(watchButton, &QPushButton::toggled, this, &WatchControl::SetWatching);
    connect(trayAction, &QAction::toggled, this, [this](bool on) {
        try {
            settings_.WriteSectionSetting(WatchSection, TrayNotificationKey, on ? "1" : "0");
        } catch (const std::exception& e) {
            WatchError(e.what());
        }
    });
}

WatchControl::~WatchControl() { Stop(false); }

void WatchControl::RestoreState()
{
    try {
        // Without this the toggled signal would write the value just read straight back to the
        // settings. The watch button is not blocked: its signal is what calls SetWatching and so
        // starts the watch.
        const QSignalBlocker quiet(trayAction);
        trayAction->setChecked(settings_.ReadSectionSetting(WatchSection, TrayNotificationKey, "0") == "1");
        if (settings_.ReadSectionSetting(WatchSection, WatchingKey, "0") == "1")
            watchButton->setChecked(true);
    } catch (const std::exception& e) {
        WatchError(e.what());
    }
}

// Leaves the button and the saved WatchingKey as they are, so a watch that was on is resumed by
// RestoreState at the next start.
void WatchControl::Shutdown() { Stop(false); }

void WatchControl::DirectoriesChanged()
{
    if (!Watching())
        return;
    // The whole chain is built anew for the changed directories. The button stays down, the saved
    // setting is untouched and no orphans are offered.
    Stop(false);
    Start();
}

void WatchControl::SetWatching(bool on)
{
    // A failed write is reported, but the watch still starts or stops for this session.
    try {
        settings_.WriteSectionSetting(WatchSection, WatchingKey, on ? "1" : "0");
    } catch (const std::exception& e) {
        WatchError(e.what());
    }
    if (on)
        Start();
    else
        Stop(true);
}

void WatchControl::Start()
{
    if (Watching())
        return;
    // The order matters: the watcher is built on the database, and the loop on the watcher and the
    // notifier. Stop frees them in reverse.
    data_ = std::make_unique<BadgeDatabase>();
    notifier_ = CreateDirectoryChangeNotifier(true);
    watcher_ = std::make_unique<ChatLogWatcher>(directories_, settings_, *data_, *this);
    watcher_->SetLockWaitNotice(lockWaitNotice_);
    loop_ = std::make_unique<WatchLoop>(*watcher_, *notifier_, *this);
    // Set before StartWatcher, so that a status reported from there is not overwritten by this
    // one.
    ShowStatus(QStringLiteral("Watching: no chat log yet"), ToQString(directories_.ChatLogDir));
    loop_->StartWatcher();

    // Both flags must be cleared before the thread exists: a stop_ left true by the last Stop
    // would end it at once, and a posted_ left true would keep it from ever queuing a call.
    stop_ = false;
    posted_ = false;
    waiter_ = std::thread([this] {
        while (!stop_.load()) {
            const bool contentsOnly = loop_->WaitForChange();
            // Stop wakes the wait without any change in the log, so the flag is looked at again
            // before anything is queued.
            if (stop_.load())
                break;
            // Raised before posted_ is tested: a call that is already queued then still picks it
            // up, and no new file is missed.
            if (!contentsOnly)
                namesChanged_ = true;
            // While a call is pending, further changes add no second one: three changes during a
            // busy moment lead to one reading.
            if (!posted_.exchange(true))
                QMetaObject::invokeMethod(this, [this] {
                    // Cleared before the reading, so that a change arriving in the middle of it
                    // queues another call.
                    posted_ = false;
                    TakeNewLines(namesChanged_.exchange(false));
                }, Qt::QueuedConnection);
        }
    });
}

void WatchControl::TakeNewLines(bool lookForNewFiles)
{
    // A queued call can still arrive after Stop has freed the loop.
    if (loop_)
        loop_->TakeNewLines(lookForNewFiles);
}

void WatchControl::Stop(bool offerOrphans)
{
    if (!Watching())
        return;
    // The flag goes up before the wake, or the thread could see it still false and wait again. The
    // join comes before the resets below, because the thread uses loop_.
    stop_ = true;
    notifier_->Wake();
    if (waiter_.joinable())
        waiter_.join();
    // Done here because the watcher must still exist, while the waiter thread is already gone.
    if (offerOrphans) {
        try {
            watcher_->GiveAwayOrphans(chooser_);
        } catch (const std::exception& e) {
            WatchError(e.what());
        }
    }
    loop_.reset();
    watcher_.reset();
    notifier_.reset();
    data_.reset();
    if (tray_)
        tray_->hide();
    ShowStatus(QString(), QString());
}

void WatchControl::ShowStatus(const QString& text, const QString& detail)
{
    statusLabel->setText(text);
    statusLabel->setToolTip(detail);
}

void WatchControl::WatchLine(const std::string& line, WatchLineKind kind)
{
    pane_.AppendOutputLine(line);
    // The newest line in sight, as in a log that is being written.
    outputText_.verticalScrollBar()->setValue(outputText_.verticalScrollBar()->maximum());
    if (kind == WatchLineKind::Badge && onBadgeLine)
        onBadgeLine();
    if (kind != WatchLineKind::Badge || !trayAction->isChecked() || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    // Made at the first notification and then reused; Stop only hides it.
    if (!tray_) {
        tray_ = new QSystemTrayIcon(ApplicationIcon(), this);
        tray_->setToolTip(QStringLiteral("Honor Ledger"));
    }
    tray_->show();
    tray_->showMessage(QStringLiteral("Honor Ledger"), ToQString(line), QSystemTrayIcon::Information, 5000);
}

void WatchControl::WatchStatus(const std::string& file, const std::string& character)
{
    if (file.empty()) {
        ShowStatus(QStringLiteral("Watching: no chat log yet"), ToQString(directories_.ChatLogDir));
        return;
    }
    // With the file "logs/a.txt" and no character the label reads "a.txt – no character yet", and
    // the tooltip gives the full path above the same words.
    const QString name = QFileInfo(ToQString(file)).fileName();
    const QString who = character.empty() ? QStringLiteral("no character yet") : ToQString(character);
    ShowStatus(name + QStringLiteral(" \u2013 ") + who, ToQString(file) + QStringLiteral("\n") + who);
}

void WatchControl::WatchError(const std::string& message)
{
    pane_.AppendOutputLine("Watch: " + message);
    outputText_.verticalScrollBar()->setValue(outputText_.verticalScrollBar()->maximum());
    statusLabel->setText(QStringLiteral("Watch: ") + ToQString(message));
    statusLabel->setToolTip(ToQString(message));
}

} // namespace hl::gui
