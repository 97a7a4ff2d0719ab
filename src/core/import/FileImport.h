// "Parse Chatfile" for a file already chosen: tells the file's kind
// (IdentifyFile) and hands it to its format's import: a chat log to the chat
// file import, a build save file to the build file import, a web tracker
// export to the tracker import. A gzip file that is no tracker export is
// unpacked first into a scratch folder of the system's temporary folder
// (whole and within the bomb limit, or refused with nothing written) and
// then read as what it holds.
#pragma once

#include "import/ChatLogScan.h"
#include "import/FileKind.h"

#include <string>

namespace hl {

class BadgeDatabase;
class ImportTally;
class LockWaitNotice;
class OrphanOwnerChooser;
class OutputPane;
struct Directories;

class FileImport {
public:
    FileImport(BadgeDatabase& data, OutputPane& pane, OrphanOwnerChooser& chooser, const Directories& directories);

    // Returns the kind the file was taken for.
    FileKind ImportFile(const std::string& path);

    // Whom to tell that the import waits for another one (none: it waits
    // silently).
    void SetLockWaitNotice(LockWaitNotice* notice) { notice_ = notice; }
    // Where the import counts what it does (none: nothing is counted).
    void SetTally(ImportTally* tally) { tally_ = tally; }
    // Whom to tell how far a long import is (a tracker export: its
    // characters done of all; none: nobody).
    void SetProgress(ScanProgressCallback progress) { progress_ = std::move(progress); }

private:
    FileKind ImportChosen(const ChosenFile& chosen);

    BadgeDatabase& data_;
    OutputPane& pane_;
    OrphanOwnerChooser& chooser_;
    const Directories& directories_;
    LockWaitNotice* notice_ = nullptr;
    ImportTally* tally_ = nullptr;
    ScanProgressCallback progress_;
};

} // namespace hl
