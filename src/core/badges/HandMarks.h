// Marks by hand: badges the player adds to a character's list, or takes out
// of it, that no chat log recorded. Each action takes the writer lock,
// writes the list once through the file layer (nothing when it changes
// nothing), and then notes it in the journal: a mark as an event of how
// "by hand" at the time it was made; an unmark forgets the entry's events,
// so that nothing brings it back. The list is the record: a journal that
// cannot be written costs the note, never the mark.
#pragma once

#include "journal/JournalEvent.h"

#include <string>
#include <vector>

namespace hl {

class LockWaitNotice;

struct MarkResult {
    std::vector<std::string> entries;    // the entries the action added or took out, as written
    std::vector<JournalEvent> events;    // the journal events it noted (mark) or forgot (unmark)
    std::string journalProblem;          // why the journal was not written; "" when it was
};

class HandMarks {
public:
    // The lists of `outputDirectory` (its journal lies there too).
    HandMarks(std::string outputDirectory, LockWaitNotice* notice);

    // Adds each of `entries` that the list at `listPath` lacks (a missing
    // list is started), noted "by hand" at `when` ("YYYY-MM-DD HH:MM:SS").
    // Throws EngineError naming the file and why when it cannot be written;
    // then nothing has changed.
    MarkResult Mark(const std::string& listPath, const std::vector<std::string>& entries, const std::string& when);
    // Takes each of `entries` (letter case ignored) out of the list.
    MarkResult Unmark(const std::string& listPath, const std::vector<std::string>& entries);
    // Undoes an Unmark: its entries go back into the list, its events back
    // into the journal.
    MarkResult Restore(const std::string& listPath, const MarkResult& unmarked);

private:
    // Adds `entries`; notes `events` (nullptr: a "by hand" event of each
    // entry added, at `when`).
    MarkResult Add(const std::string& listPath, const std::vector<std::string>& entries,
                   const std::vector<JournalEvent>* events, const std::string& when);

    std::string outputDirectory_;
    LockWaitNotice* notice_;
};

// The local time now as the journal keeps times ("YYYY-MM-DD HH:MM:SS").
std::string LocalTimeNow();

} // namespace hl
