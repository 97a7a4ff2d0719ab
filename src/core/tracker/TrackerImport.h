// Brings the characters of a web tracker export in (see TrackerFile.h):
// under the output directory's writer lock, each owned badge key the
// database knows adds its display name to the list of the character of that
// name (the list a login of that name uses); an unknown key is named in the
// pane and never written into a list. Nothing is ever removed from a list.
// The file is read whole before any list is written; the lists are then
// written in batches (each list whole, by temporary and rename, the flushes
// of a batch gathered), and a batch's lines reach the pane once its lists
// are on the disk. A character's list that cannot be read or written is
// said in its own line and the others come in.
#pragma once

#include "chatlog/ScanProgress.h"

#include <string>

namespace hl {

class BadgeDatabase;
class ImportTally;
class LockWaitNotice;
class OutputPane;
struct Directories;
struct TrackerFile;

class TrackerImport {
public:
    TrackerImport(BadgeDatabase& data, OutputPane& pane, const Directories& directories);

    // Clears the pane, reads the export `fileName` and imports it. For each
    // character the pane shows "Starting badges for NAME", the name the
    // character earned for each badge new to its list, each unknown key once
    // as "Unknown badge key "KEY"", then how many owned keys the file held
    // for it, how many were new to the list and how many were unknown. A
    // broken file is refused with an EngineError of one line before anything
    // is written. A skipped character is said in one line ("Skipped
    // "NAME": WHY"), names cut to 100 characters and "…". When lists could
    // not be read or written, each was said in its line, and the import
    // ends with an EngineError counting them.
    void ImportFile(const std::string& fileName);
    // The same for an export read already, from the file named `source`
    // (the name the journal gives as the badges' source).
    void Import(const TrackerFile& file, const std::string& source);

    // Whom to tell that the import waits for another one (none: it waits
    // silently).
    void SetLockWaitNotice(LockWaitNotice* notice) { notice_ = notice; }
    // Where the import counts what it does (none: nothing is counted).
    void SetTally(ImportTally* tally) { tally_ = tally; }
    // Told how many of the file's characters are done (filesDone of
    // filesTotal; no bytes): at the start and after each batch.
    void SetProgress(ScanProgressCallback progress) { progress_ = std::move(progress); }

private:
    // The list of the character `name`: the one a login of that name
    // fills, or, when there is none and the name in Windows-1252 names
    // one, that.
    std::string ListPathFor(const std::string& name) const;

    BadgeDatabase& data_;
    OutputPane& pane_;
    const Directories& directories_;
    LockWaitNotice* notice_ = nullptr;
    ImportTally* tally_ = nullptr;
    ScanProgressCallback progress_;
};

} // namespace hl
