// The chat file import: reads one chat log file top to bottom, follows its
// login lines to know which character is playing, adds every badge and title
// to that character's badge list file, and reports in the output pane.
//
// Two entry modes share one engine: ParseChatFile (a file the user chose;
// starts with no character, always offers orphans) and ParseChatLog (the
// carry-over import of the new chat log scan; starts with the character
// handed on from the file before and reports in more detail).
#pragma once

#include "journal/JournalRecorder.h"
#include "lists/ImportedLists.h"
#include "text/WriterLock.h"

#include <functional>
#include <optional>
#include <string>

namespace hl {

class BadgeDatabase;
class ImportTally;
class LockWaitNotice;
class OutputPane;
class OrphanOwnerChooser;
struct Directories;

class ChatImport {
public:
    ChatImport(BadgeDatabase& data, OutputPane& pane, OrphanOwnerChooser& chooser, const Directories& directories);

    // Parse Chatfile for a file already chosen: clears the pane, imports the
    // file, offers orphans, publishes the log.
    void ParseChatFile(const std::string& fileName);

    // What becomes of a last line that no line break ends: the game writes
    // its log through a buffer, so the last line of a log it is writing may
    // be half written (read whole: a file the player chose, or one the game
    // has left).
    enum class UnendedLastLine { Read, Leave };

    // The carry-over import. `hero` is the character current at the start
    // (file-name form; empty for none). Returns the file-name form of the
    // character current at the end, or "" when none is.
    std::string ParseChatLog(const std::string& fileName, const std::string& hero, bool offerOrphans,
                             UnendedLastLine unended = UnendedLastLine::Read);

    // Runs `action` as one action on the badge lists: holds the output
    // directory's writer lock throughout, keeps the lists in memory and writes
    // each list that was current once at its end; when `action` ends with an
    // error, those lists are written before the error goes on. An import run
    // inside joins the action in progress (the scan runs all its files in
    // one). Imports run outside one make their own.
    void RunAction(const std::function<void()>& action);
    // Writes the lists changed so far in the action in progress.
    void SaveChangedLists();

    // Whom to tell that the import waits for another one (none: it waits
    // silently).
    void SetLockWaitNotice(LockWaitNotice* notice) { notice_ = notice; }
    // Where the imports count what they do (none: nothing is counted).
    void SetTally(ImportTally* tally) { tally_ = tally; }

    // The journal the imports note their characters and badges in: a list's
    // notes go in once the list is saved.
    JournalRecorder& Journal() { return journal_; }

private:

    BadgeDatabase& data_;
    OutputPane& pane_;
    OrphanOwnerChooser& chooser_;
    const Directories& directories_;
    ImportedLists lists_;
    JournalRecorder journal_;
    LockWaitNotice* notice_ = nullptr;
    ImportTally* tally_ = nullptr;
    std::optional<WriterLock> lock_;
    int actionDepth_ = 0;
    bool closeDatabaseAtEnd_ = false;
};

} // namespace hl
