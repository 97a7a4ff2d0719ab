// Where the journal and the lists disagree: events of the journal whose
// badge the character's list lacks (a fill of the journal from old chat logs
// finds badges that no import brought into a list, such as the ones a scan
// of the wrong position skipped). Bringing them in adds them to the lists,
// each list written once, whole, by the file layer, as an import writes it.
#pragma once

#include <string>
#include <vector>

namespace hl {

class LockWaitNotice;
class OutputPane;

struct JournalGap {
    std::string listPath;              // the character's list (it may not exist yet)
    std::vector<std::string> badges;   // the entries it lacks, in the list's order
};

// The gaps of the journal of `outputDirectory`, by list; none when there is
// no journal. Throws EngineError when the journal or a list cannot be read.
std::vector<JournalGap> FindJournalGaps(const std::string& outputDirectory);
// How many entries the gaps hold.
size_t GapEntries(const std::vector<JournalGap>& gaps);

// What the History page and the fill say of `entries` entries that the
// lists lack ("" when none).
std::string JournalGapsLine(size_t entries);

// Brings every gap into its list under the output directory's writer lock:
// each list that lacks some is read, given them and written once. The pane
// gets a scan's lines: "Loading badge list PATH" (or "Starting badges for
// NAME" for a list that does not exist yet), each entry added, "Saved badges
// to PATH". Returns how many entries were added. Throws EngineError when a
// list cannot be written (the lists written before it stay written).
size_t BringJournalGapsIntoLists(const std::string& outputDirectory, OutputPane& pane, LockWaitNotice* notice);

} // namespace hl
