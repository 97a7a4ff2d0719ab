// The journal filled from old chat logs: every chat log of each chat log
// directory is read from the oldest, the character followed across lines
// and files of one directory as a scan does, and each dated badge and title line recorded
// for that character. No list and no scan key is written: the lists hold
// what the imports gave them, the journal learns when. A second fill adds
// nothing; a cancelled one keeps what it recorded so far.
#pragma once

#include "chatlog/ScanProgress.h"

#include <cstddef>

namespace hl {

class BadgeDatabase;
class CancelRequest;
class LockWaitNotice;
struct Directories;

struct FillOutcome {
    bool directoryFound = false;
    size_t filesRead = 0;
    size_t events = 0;        // dated badge and title lines of a known character
    size_t eventsAdded = 0;   // the rows they added to the journal (or made earlier)
    bool cancelled = false;
};

class JournalFill {
public:
    JournalFill(BadgeDatabase& data, const Directories& directories);
    void SetLockWaitNotice(LockWaitNotice* notice) { notice_ = notice; }

    // `progress` is called before the first file and after each one;
    // `cancel` is asked after each file whether to stop there. The journal
    // is written in batches under the output directory's writer lock (taken
    // only while it is written). Throws EngineError when a chat log cannot be
    // read or the journal cannot be written.
    FillOutcome Fill(const ScanProgressCallback& progress = {}, CancelRequest* cancel = nullptr);

private:
    BadgeDatabase& data_;
    const Directories& directories_;
    LockWaitNotice* notice_ = nullptr;
};

} // namespace hl
