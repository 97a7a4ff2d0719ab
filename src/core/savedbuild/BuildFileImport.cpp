/*
 * Looks up each game id of a build file, adds the display names found to the character's list, and
 * saves that list once at the end. The journal is given the same badges during the loop and hears
 * of the saved paths through an observer. The pane gets its lines last, after the save.
 */
#include "savedbuild/BuildFileImport.h"

#include "badgedb/BadgeDatabase.h"
#include "badgedb/ConnectionCloser.h"
#include "badgedb/GameIdLookup.h"
#include "savedbuild/BuildFile.h"
#include "lists/ListNames.h"
#include "lists/ImportedLists.h"
#include "host/Directories.h"
#include "host/OutputPane.h"
#include "journal/JournalRecorder.h"
#include "text/FileSystem.h"
#include "lists/ImportTally.h"
#include "text/BadgeList.h"
#include "text/WriterLock.h"

#include <unordered_set>
#include <vector>

namespace hl {

BuildFileImport::BuildFileImport(BadgeDatabase& data, OutputPane& pane, const Directories& directories)
    : data_(data), pane_(pane), directories_(directories)
{
}

void BuildFileImport::ImportFile(const std::string& fileName)
{
    // Cleared before the read, so a refused file does not leave an earlier import's output
    // standing. Import clears again because it can also be called directly.
    pane_.ClearOutput();
    Import(ReadBuildFile(fileName), FromFsPath(ToFsPath(fileName).filename()));
}

void BuildFileImport::Import(const BuildFile& file, const std::string& source)
{
    pane_.ClearOutput();
    // Taken before the list is loaded and held until the return: a list changed by another holder
    // between load and save would otherwise be overwritten.
    WriterLock lock(WriterLock::ForOutputDirectory(directories_.OutputDir), notice_);
    data_.OpenDatabase();
    ConnectionCloser closer(data_);
    GameIdLookup gameIds(data_);

    // The journal learns the character as the file names it, and each badge
    // (undated: a build file tells no time) once the list is saved.
    JournalRecorder journal(directories_.OutputDir);
    journal.SetPane(&pane_);
    ImportedLists lists;
    // The observer holds a reference to the journal, so the journal is declared before the lists
    // and outlives them.
    lists.SetSavedObserver([&](const std::vector<std::string>& paths) { journal.ListsSaved(paths); });
    lists.BeginAction();
    const std::string listPath = BadgeListPath(directories_.OutputDir, file.name);
    ImportedLists::ListFile& listFile = lists.Load(listPath, false);
    lists.WillSave(listFile);
    journal.NoteCharacter(listPath, {file.name, file.archetype, file.origin, file.level, ""});

    std::vector<std::string> log{"Starting badges for " + file.name};
    size_t added = 0;
    size_t unknown = 0;
    std::unordered_set<std::string> namedUnknown;   // case-folded
    for (const auto& id : file.gameIds) {
        if (auto badge = gameIds.Find(id)) {
            // Noted for each known id, even when the list already holds the badge.
            journal.NoteEvent(listPath, badge->displayName, "", JournalHow::BuildExport, source);
            const bool isNew = listFile.list.Add(badge->displayName);
            added += isNew;
            if (tally_)
                tally_->Badge(file.name, isNew);
            log.push_back(std::move(badge->badge));
        } else {
            // Counts each occurrence, while the set limits only the lines: unknown ids "Foo",
            // "foo" and "Bar" count as three but give two lines.
            ++unknown;
            if (tally_)
                tally_->UnknownId();
            if (namedUnknown.insert(FoldCase(id)).second)
                log.push_back("Unknown game badge id \"" + id + "\"");
        }
    }
    lists.SaveChanged();
    // Asked only after the save, which is when the observer passes the paths to the journal.
    if (journal.TakeFailed() && tally_)
        tally_->JournalNotWritten();
    log.push_back(std::to_string(file.gameIds.size()) + " game badge ids in the file, " + std::to_string(added)
                  + " new to the list, " + std::to_string(unknown) + " unknown");
    pane_.AppendOutputLines(log);
}

} // namespace hl
