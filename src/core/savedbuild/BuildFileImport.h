// Brings a character's whole badge list in from a build save file: under the
// output directory's writer lock, each game badge id the database knows adds
// its display name to the list of the character the file names (the list a
// login of that name uses), written once; an unknown id is named in the pane
// and never written into the list.
#pragma once

#include <string>

namespace hl {

class BadgeDatabase;
class ImportTally;
class LockWaitNotice;
class OutputPane;
struct BuildFile;
struct Directories;

class BuildFileImport {
public:
    BuildFileImport(BadgeDatabase& data, OutputPane& pane, const Directories& directories);

    // Clears the pane and imports the build file `fileName`. The pane shows
    // "Starting badges for NAME", the badge's name for each known id, each
    // unknown id once as "Unknown game badge id "ID"", then how many ids the
    // file held, how many were new to the list and how many were unknown.
    // A file that is no build file is refused with an EngineError before
    // anything is written.
    void ImportFile(const std::string& fileName);
    // The same for a build file read already (`source`: its file name, for
    // the journal).
    void Import(const BuildFile& file, const std::string& source = {});

    // Whom to tell that the import waits for another one (none: it waits
    // silently).
    void SetLockWaitNotice(LockWaitNotice* notice) { notice_ = notice; }
    // Where the import counts what it does (none: nothing is counted).
    void SetTally(ImportTally* tally) { tally_ = tally; }

private:
    BadgeDatabase& data_;
    OutputPane& pane_;
    const Directories& directories_;
    LockWaitNotice* notice_ = nullptr;
    ImportTally* tally_ = nullptr;
};

} // namespace hl
