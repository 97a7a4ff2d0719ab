/*
 * Runs the chat log watch behind a checkable button and shows what it reports. Ticking the button
 * leads through SetWatching to Start, which gives each chat log folder a notifier, a watcher, a
 * loop and a thread that blocks in WaitForChange. A thread that wakes queues a call to the
 * window's thread, where the loop takes in the new lines and the watcher reports back through the
 * Watch... overrides to the pane, status line and tray. The watchers share one BadgeDatabase and
 * these callbacks. Stop has to end the threads before it destroys what they use.
 */
#include "mainwindow/WatchControl.h"

#include "text/FileSystem.h"

#include "widgets/AnchorLayout.h"
#include "widgets/ElidedLabel.h"
#include "widgets/GuiText.h"
#include "widgets/IconArt.h"

#include "badgedb/BadgeDatabase.h"
#include "chatlog/ChatLogDirectories.h"
#include "watch/ChatLogWatcher.h"
#include "watch/DirectoryChangeNotifier.h"
#include "watch/WatchLoop.h"
#include "host/Directories.h"
#include "host/OutputPane.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSystemTrayIcon>
#include <QWidget>

#include <algorithm>

namespace hl::gui {

WatchControl::WatchControl(QWidget& window, AnchorLayout& layout, const Directories& directories,
                           SettingsStore& settings, OutputPane& pane, QPlainTextEdit& outputText,
                           OrphanOwnerChooser& chooser)
    : window_(window), directories_(directories), settings_(settings), pane_(pane), outputText_(outputText),
      chooser_(chooser)
{
    watchButton = new QPushButton(QStringLiteral("&Watch"), &window);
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
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        trayAction->setEnabled(false);
        trayAction->setToolTip(QStringLiteral("This desktop has no system tray"));
    }
    watchButton->addAction(trayAction);
    // The button's context menu, with the tooltips of its entries.
    watchButton->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the button's own coordinates, hence mapToGlobal. The menu lives only
    // for this call; the actions belong to the button and outlast it.
    connect(watchButton, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(watchButton);
        menu.setToolTipsVisible(true);
        menu.addActions(watchButton->actions());
        menu.exec(watchButton->mapToGlobal(at));
    });

    // toggled also fires when code calls setChecked, which is how RestoreState starts the watch.
    connect(watchButton, &QPushButton::toggled, this, &WatchControl::SetWatching);
    connect(trayAction, &QAction::toggled, this, [this](bool on) {
        try {
            settings_.WriteSectionSetting(WatchSection, TrayNotificationKey, on ? "1" : "0");
        } catch (const std::exception& e) {
            SayLine(std::string("Watch: ") + e.what());
        }
    });
}

// Harmless after Shutdown, since Stop returns at once when nothing is watched. Without it a thread
// still running would be destroyed joinable, which terminates the program.
WatchControl::~WatchControl() { Stop(false); }

void WatchControl::RestoreState()
{
    try {
        // Keeps the restored tick from running the toggled handler, which would write the value
        // just read back to the settings. Only trayAction is silenced; the Watch button below must
        // still emit.
        const QSignalBlocker quiet(trayAction);
        trayAction->setChecked(settings_.ReadSectionSetting(WatchSection, TrayNotificationKey, "0") == "1");
        if (settings_.ReadSectionSetting(WatchSection, WatchingKey, "0") == "1")
            watchButton->setChecked(true);
    } catch (const std::exception& e) {
        SayLine(std::string("Watch: ") + e.what());
    }
}

// Goes to Stop directly instead of unticking the button, because SetWatching would store "0".
void WatchControl::Shutdown() { Stop(false); }

void WatchControl::DirectoriesChanged()
{
    if (!Watching())
        return;
    // The same watch on new directories: what was said stays said.
    carriedProblems_ = problems_;
    // Both this line and the problems are saved before Stop, which empties problems_. The button
    // is not touched, so the stored setting stays as it is.
    const std::string followedBefore = followingLine_;
    Stop(false);
    Start();
    // A new chat log directory with no log in it yet: the pane's last
    // "Watching" line would still name a file of the old one.
    if (followingLine_ == followedBefore && !followedBefore.empty() && !directories_.ChatLogDir.empty()
        && DirectoryExists(directories_.ChatLogDir)
        && followedBefore.rfind("Watching " + directories_.ChatLogDir, 0) != 0) {
        // Reached when the restart announced no file and the old line names another place: with
        // "Watching /a/x.log" shown and /b chosen, the pane now gets "Watching /b (no chat log in
        // it yet)".
        followingLine_ = "Watching " + directories_.ChatLogDir + " (no chat log in it yet)";
        SayLine(followingLine_);
    }
    // Problems the new watch did not meet at its start are over.
    for (const auto& message : carriedProblems_)
        if (std::find(problems_.begin(), problems_.end(), message) == problems_.end())
            SayLine("Watch: Cleared: " + message);
    // From here on a problem that comes back is told again, as WatchError keeps quiet about
    // carried ones.
    carriedProblems_.clear();
}

void WatchControl::SetWatching(bool on)
{
    try {
        settings_.WriteSectionSetting(WatchSection, WatchingKey, on ? "1" : "0");
    } catch (const std::exception& e) {
        SayLine(std::string("Watch: ") + e.what());
    }
    if (on) {
        Start();
    } else {
        // Asked before Stop, which resets watcher_ and so makes Watching() false.
        const bool wasWatching = Watching();
        Stop(true);
        if (wasWatching) {
            SayLine("Stopped watching");
            // Forgotten so that the next start names its file again, even the same one; WatchLine
            // drops a repeated line.
            followingLine_.clear();
        }
    }
}

void WatchControl::Start()
{
    if (Watching())
        return;
    data_ = std::make_unique<BadgeDatabase>();
    // The first folder is served by the members and the others by others_, so the list must hold
    // at least one entry.
    const std::vector<std::string> folders = ChatLogDirectoriesOf(directories_);
    notifier_ = CreateDirectoryChangeNotifier(true);
    watcher_ = std::make_unique<ChatLogWatcher>(directories_, settings_, *data_, *this, folders.front());
    watcher_->SetLockWaitNotice(lockWaitNotice_);
    loop_ = std::make_unique<WatchLoop>(*watcher_, *notifier_);
    // The "no chat log yet" text is put up before StartWatcher, so that whatever the watcher
    // reports replaces it and not the other way round.
    statusKnown_ = false;
    ShowWatchStatus();
    loop_->StartWatcher();

    // Both flags can be left true by the last Stop: stop_ would end the new thread at once, and a
    // posted_ whose call was removed from the queue would keep any further call from being posted.
    stop_ = false;
    posted_ = false;
    waiter_ = std::thread([this] {
        while (!stop_.load()) {
            const bool contentsOnly = loop_->WaitForChange();
            if (stop_.load())
                break;
            // Set before posting and cleared only by the handler, so a later contents-only change
            // cannot hide a new file name.
            if (!contentsOnly)
                namesChanged_ = true;
            // Changes that come while a call is still queued share it: five wakes during a long
            // repaint give one TakeNewLines.
            if (!posted_.exchange(true))
                QMetaObject::invokeMethod(this, [this] {
                    // Cleared before the reading starts, so a change during the reading queues
                    // another call instead of being lost.
                    posted_ = false;
                    TakeNewLines(namesChanged_.exchange(false));
                }, Qt::QueuedConnection);
        }
    });

    for (size_t i = 1; i < folders.size(); ++i) {
        // Held by pointer because the thread and its queued calls keep a reference to the
        // Follower, whose address must not move as others_ grows.
        auto follower = std::make_unique<Follower>();
        Follower& f = *follower;
        f.notifier = CreateDirectoryChangeNotifier(true);
        f.watcher = std::make_unique<ChatLogWatcher>(directories_, settings_, *data_, *this, folders[i]);
        f.watcher->SetLockWaitNotice(lockWaitNotice_);
        f.loop = std::make_unique<WatchLoop>(*f.watcher, *f.notifier);
        f.loop->StartWatcher();
        others_.push_back(std::move(follower));
        f.waiter = std::thread([this, &f] {
            while (!stop_.load()) {
                const bool contentsOnly = f.loop->WaitForChange();
                if (stop_.load())
                    break;
                if (!contentsOnly)
                    f.namesChanged = true;
                if (!f.posted.exchange(true))
                    QMetaObject::invokeMethod(this, [&f] {
                        f.posted = false;
                        f.loop->TakeNewLines(f.namesChanged.exchange(false));
                    }, Qt::QueuedConnection);
            }
        });
    }
}

void WatchControl::TakeNewLines(bool lookForNewFiles)
{
    if (loop_)
        loop_->TakeNewLines(lookForNewFiles);
    for (auto& other : others_)
        other->loop->TakeNewLines(lookForNewFiles);
}

void WatchControl::Stop(bool offerOrphans)
{
    if (!Watching())
        return;
    // Set before the wakes, so a woken thread sees it and leaves its loop. The queued calls do not
    // make a thread wait for the window's thread, so joining here cannot deadlock on them.
    stop_ = true;
    notifier_->Wake();
    for (auto& other : others_)
        other->notifier->Wake();
    if (waiter_.joinable())
        waiter_.join();
    for (auto& other : others_)
        if (other->waiter.joinable())
            other->waiter.join();
    // Needs the watchers, so it comes before they are destroyed; an exception is only reported, so
    // that the teardown still runs.
    if (offerOrphans) {
        try {
            watcher_->GiveAwayOrphans(chooser_);
            for (auto& other : others_)
                other->watcher->GiveAwayOrphans(chooser_);
        } catch (const std::exception& e) {
            SayLine(std::string("Watch: ") + e.what());
        }
    }
    // Work posted by a waiter before it ended finds no watcher any more.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    // Each loop goes before the watcher and notifier it refers to, and data_ goes last because the
    // watchers refer to it.
    others_.clear();
    loop_.reset();
    watcher_.reset();
    notifier_.reset();
    data_.reset();
    if (tray_)
        tray_->hide();
    problems_.clear();
    statusKnown_ = false;
    ShowStatus(QString(), QString());
}

void WatchControl::ShowStatus(const QString& text, const QString& detail)
{
    statusLabel->setText(text);
    statusLabel->setToolTip(detail);
}

void WatchControl::SayLine(const std::string& line)
{
    pane_.AppendOutputLine(line);
    // The newest line in sight, as in a log that is being written.
    outputText_.verticalScrollBar()->setValue(outputText_.verticalScrollBar()->maximum());
}

void WatchControl::WatchLine(const std::string& line, WatchLineKind kind)
{
    if (kind == WatchLineKind::Following) {
        // A watch started again on the same file (Options OK) follows it on.
        if (line == followingLine_)
            return;
        followingLine_ = line;
    }
    SayLine(line);
    emit lineShown(ToQString(line), kind);
    // The tick is read for each badge, so changing it takes effect at the next one. Availability
    // is tested again because a stored tick can be restored on a desktop without a tray.
    if (kind != WatchLineKind::Badge || !trayAction->isChecked() || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    if (!tray_) {
        tray_ = new QSystemTrayIcon(ApplicationIcon(), this);
        tray_->setToolTip(QStringLiteral("Honor Ledger"));
    }
    tray_->show();
    tray_->showMessage(QStringLiteral("Honor Ledger"), ToQString(line), QSystemTrayIcon::Information, 5000);
}

void WatchControl::WatchStatus(const std::string& file, const std::string& character)
{
    // Shared by the watchers of all folders: the latest report is the one shown.
    file_ = file;
    character_ = character;
    statusKnown_ = true;
    ShowWatchStatus();
}

void WatchControl::ShowWatchStatus()
{
    if (!Watching())
        return;
    if (!problems_.empty()) {
        QStringList messages;
        for (const auto& message : problems_)
            messages << ToQString(message);
        ShowStatus(QStringLiteral("Watch: ") + messages.join(QStringLiteral("; ")), messages.join(QStringLiteral("\n")));
        return;
    }
    if (!statusKnown_ || file_.empty()) {
        ShowStatus(QStringLiteral("Watching: no chat log yet"), ToQString(directories_.ChatLogDir));
        return;
    }
    // For "/logs/chat.txt" and "Ann" the label reads "chat.txt – Ann", while the tooltip keeps the
    // full path.
    const QString name = QFileInfo(ToQString(file_)).fileName();
    const QString who = character_.empty() ? QStringLiteral("no character yet") : ToQString(character_);
    ShowStatus(name + QStringLiteral(" \u2013 ") + who, ToQString(file_) + QStringLiteral("\n") + who);
}

void WatchControl::WatchError(const std::string& message)
{
    if (std::find(problems_.begin(), problems_.end(), message) != problems_.end())
        return;
    problems_.push_back(message);
    // A carried problem still enters problems_ and the status line; only its pane line is left
    // out.
    if (std::find(carriedProblems_.begin(), carriedProblems_.end(), message) == carriedProblems_.end())
        SayLine("Watch: " + message);
    ShowWatchStatus();
}

void WatchControl::WatchErrorCleared(const std::string& message, const std::string& line)
{
    // The message text is the key and must match the one given to WatchError; `line` is only what
    // the pane says. A message not on record is ignored.
    auto found = std::find(problems_.begin(), problems_.end(), message);
    if (found == problems_.end())
        return;
    problems_.erase(found);
    SayLine("Watch: " + line);
    ShowWatchStatus();
}

} // namespace hl::gui
