// The chat log watcher: imports the game's chat lines while the game writes
// them. It starts where the previous scan stopped (the chat logs that are new
// since the stored date are imported first, as a scan would), then follows
// the newest "chatlog*.txt" of the chat log directory, and each new day's file
// that the game starts, taking in only complete lines. Every batch of lines
// writes the lists it changed, each on its own (a list that cannot be
// written holds its badges and is tried again, and blocks no other), and
// afterwards the stored scan date and characters are brought to where a
// scan would leave them, so a later scan does not redo the work and a
// watcher started again (after Ctrl+C or a kill) goes on with the character
// the followed file started with. Problems are told to the host once, and
// again when they are over.
//
// The waiting is not done here (see DirectoryChangeNotifier and WatchLoop):
// TakeNewLines does the work of one wake-up, so a host can wait on one thread
// and do the work on another.
#pragma once

#include "watch/ChatLogTail.h"
#include "watch/LiveImport.h"
#include "watch/WatchProblems.h"
#include "chatlog/LogDate.h"
#include "chatlog/ScanPosition.h"
#include "host/Directories.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace hl {

class BadgeDatabase;
class LockWaitNotice;
class OrphanOwnerChooser;
class SettingsStore;
class WatchHost;

class ChatLogWatcher {
public:
    // Follows the chat log directory `folder` (the first one in force when
    // none is given); with several game accounts, one watcher follows each,
    // with its own current character and its own stored position.
    ChatLogWatcher(const Directories& directories, SettingsStore& settings, BadgeDatabase& data, WatchHost& host,
                   const std::optional<std::string>& folder = std::nullopt);
    ~ChatLogWatcher();

    const std::string& ChatLogDirectory() const { return folder_; }

    // Whom to tell that a save waits for another program's import (none:
    // it waits silently).
    void SetLockWaitNotice(LockWaitNotice* notice) { notice_ = notice; }
    // Watchers of several folders working on threads of one program take
    // turns through `turns` (held for each wake-up's work), so that they
    // never wait for each other's lock as for another program's.
    void TakeTurnsWith(std::mutex& turns) { turns_ = &turns; }

    // Imports the chat logs that are new since the stored scan date, except
    // the newest, which is then read as the followed file. Throws EngineError
    // when a chat log cannot be imported or a list cannot be written.
    void Start();

    // Takes in what the game wrote since the last call. With `lookForNewFiles`
    // false only the followed file is read (a notification said no file came
    // or went). A list that cannot be written is a problem of its own (see
    // Problems), and its badges are held. Throws EngineError when the
    // settings cannot be written, the chat log cannot be read or the lock
    // cannot be taken; nothing of that wake-up is counted as taken then, so
    // the next call tries the same lines again.
    void TakeNewLines(bool lookForNewFiles = true);

    // The problems met, each told to the host once.
    WatchProblems& Problems() { return problems_; }

    // The chat log followed (empty before there is one) and the current
    // character as the player knows the name (empty when none).
    std::string WatchedFile() const;
    std::string CurrentCharacter() const;

    // Offers the orphans met so far to the player (as Parse Chatfile does);
    // reports the outcome as a line.
    void GiveAwayOrphans(OrphanOwnerChooser& chooser);

private:
    struct ChatLogName {
        std::string path;
        std::string sortKey;   // chat logs follow each other in this order
        LogDate date;
    };
    struct Followed {
        ChatLogName name;
        ChatLogTail tail;
        std::string startHero;   // the character current at the file's start
    };
    std::vector<ChatLogName> ListDatedChatLogs() const;
    // Imports the chat logs before the newest as a scan would and follows the newest.
    void CatchUp(const std::vector<ChatLogName>& files);
    void Follow(const ChatLogName& file, const std::string& hero);
    // Reads the followed file and imports its complete lines.
    void ReadFollowed();
    void Report(const LiveImport::Saved& saved);
    void StoreScanPosition();
    void ReportStatus();

    // Where this folder's scan position is stored, and its storing.
    ScanPosition ReadFolderPosition() const;
    void WriteFolderPosition(const ScanPosition& position);

    Directories directories_;
    std::string folder_;
    SettingsStore& settings_;
    BadgeDatabase& data_;
    WatchHost& host_;
    LockWaitNotice* notice_ = nullptr;
    std::mutex* turns_ = nullptr;
    LiveImport live_;
    std::optional<Followed> followed_;
    WatchProblems problems_;
    std::string announcedFile_;   // the file the last "Watching" line named
    bool directoryMissing_ = false;
    std::optional<std::pair<std::string, std::string>> reportedStatus_;
    // The position this watcher last found in, or wrote to, the settings
    // file (its hero as current then, empty or not).
    std::optional<ScanPosition> storedPosition_;
};

} // namespace hl
