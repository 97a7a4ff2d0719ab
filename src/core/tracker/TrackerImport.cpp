#include "tracker/TrackerImport.h"

#include "badgedb/BadgeDatabase.h"
#include "badgedb/ConnectionCloser.h"
#include "host/Directories.h"
#include "host/EngineError.h"
#include "host/OutputPane.h"
#include "lists/ImportTally.h"
#include "journal/CharacterProfile.h"
#include "journal/JournalRecorder.h"
#include "lists/ImportedLists.h"
#include "lists/ListNames.h"
#include "text/BadgeList.h"
#include "text/FileSystem.h"
#include "text/WriterLock.h"
#include "tracker/TrackerBadges.h"
#include "tracker/TrackerFile.h"
#include "tracker/TrackerText.h"

#include <unordered_set>
#include <vector>

namespace hl {

TrackerImport::TrackerImport(BadgeDatabase& data, OutputPane& pane, const Directories& directories)
    : data_(data), pane_(pane), directories_(directories)
{
}

void TrackerImport::ImportFile(const std::string& fileName)
{
    // Read whole first: a refused file leaves the pane as it was.
    TrackerFile file = ReadTrackerFile(fileName);
    pane_.ClearOutput();
    Import(file, FromFsPath(ToFsPath(fileName).filename()));
}

namespace {

// How many lists, and how many of their entries, one batch writes before
// its lists go to the disk together and its lines to the pane.
constexpr size_t BatchLists = 1000;
constexpr size_t BatchEntries = 100000;

// The longest file name the file systems take (bytes; on Windows UTF-16
// units, never more than the bytes).
constexpr size_t MostFileNameBytes = 255;

} // namespace

std::string TrackerImport::ListPathFor(const std::string& name) const
{
    std::string path = BadgeListPath(directories_.OutputDir, name);
    // A name that came out as Windows-1252 in UTF-8 (a list named in the
    // game's old coding, "Zo\xEB.txt") goes back to its list.
    if (!FileExists(path))
        if (const auto legacy = Utf8AsWindows1252(name)) {
            std::string legacyPath = BadgeListPath(directories_.OutputDir, *legacy);
            try {
                if (FileExists(legacyPath))
                    return legacyPath;
            } catch (const EngineError&) {
                // A name this system cannot give a file (Windows takes
                // UTF-8 names only): no such list.
            }
        }
    return path;
}

void TrackerImport::Import(const TrackerFile& file, const std::string& source)
{
    pane_.ClearOutput();
    WriterLock lock(WriterLock::ForOutputDirectory(directories_.OutputDir), notice_);
    data_.OpenDatabase();
    ConnectionCloser closer(data_);
    const TrackerBadges badges(data_);

    // The journal learns each character by the name the tracker gives, and
    // each owned badge (undated: the tracker keeps no time) once its list is
    // saved.
    JournalRecorder journal(directories_.OutputDir);
    journal.SetPane(&pane_);
    ImportedLists lists;
    lists.SetGatherFlushes(true);
    lists.SetSavedObserver([&](const std::vector<std::string>& paths) { journal.ListsSaved(paths); });
    lists.BeginAction();

    // The lines of the batch under way: shown once its lists are on the disk.
    std::vector<std::string> log;
    size_t failures = 0;
    size_t batchLists = 0;
    size_t batchEntries = 0;
    ScanProgress progress;
    progress.filesTotal = file.characters.size();
    auto endBatch = [&] {
        for (std::string& error : lists.SaveChangedReportingAll()) {
            log.push_back(std::move(error));
            ++failures;
        }
        lists.Forget();
        journal.DropNotes();
        pane_.AppendOutputLines(log);
        log.clear();
        batchLists = 0;
        batchEntries = 0;
        if (progress_)
            progress_(progress);
    };
    if (progress_)
        progress_(progress);

    for (const size_t place : file.namelessAt)
        log.push_back("Skipped character " + std::to_string(place) + " of the file: it has no name");
    for (const TrackerCharacter& character : file.characters) {
        ++progress.filesDone;
        const std::string shown = ShownName(character.name);
        const std::string fileName = FileNameForm(character.name);
        if (fileName.find_first_not_of(" \\") == std::string::npos) {
            log.push_back("Skipped \"" + shown + "\": its name leaves no file name");
            continue;
        }
        if (fileName.size() + 4 > MostFileNameBytes) {
            log.push_back("Skipped \"" + shown + "\": its name is too long for a file name");
            continue;
        }
        const std::string listPath = ListPathFor(character.name);
        ImportedLists::ListFile* listFile = nullptr;
        try {
            listFile = &lists.Load(listPath, false);
        } catch (const EngineError& e) {
            log.push_back("Skipped \"" + shown + "\": " + e.what());
            ++failures;
            continue;
        }
        lists.WillSave(*listFile);
        // What the tracker knows of the character goes into the journal's
        // store too: its morality, world, sex and a server of the data package.
        const VariantContext context = VariantContextOf(character);
        journal.NoteCharacter(listPath, {character.name, "", "", 0, ""});
        journal.NoteProfile(listPath, {context.morality, context.origin, context.sex,
                                       ServerName(character.server).value_or("")});

        log.push_back("Starting badges for " + shown);
        size_t added = 0;
        size_t unknown = 0;
        std::unordered_set<std::string_view> namedUnknown;
        for (const std::string_view key : character.owned) {
            const TrackerBadges::Badge* badge = badges.Find(key);
            if (!badge) {
                ++unknown;
                if (tally_)
                    tally_->UnknownId();
                if (namedUnknown.insert(key).second)
                    log.push_back("Unknown badge key \"" + std::string(key) + "\"");
                continue;
            }
            journal.NoteEvent(listPath, badge->displayName, "", JournalHow::Import, source);
            const bool isNew = listFile->list.Add(badge->displayName);
            if (tally_)
                tally_->Badge(character.name, isNew);
            if (!isNew)
                continue;
            ++added;
            log.push_back(TrackerBadges::NameFor(*badge, context));
        }
        log.push_back(CountOf(character.owned.size(), "owned badge key", "owned badge keys") + " in the file, "
                      + std::to_string(added) + " new to the list, " + std::to_string(unknown) + " unknown");
        ++batchLists;
        batchEntries += listFile->list.Entries().size();
        if (batchLists >= BatchLists || batchEntries >= BatchEntries)
            endBatch();
    }
    endBatch();
    if (journal.TakeFailed() && tally_)
        tally_->JournalNotWritten();
    if (failures > 0)
        throw EngineError(CountOf(failures, "list was", "lists were") + " not written (see the lines above)");
}

} // namespace hl
