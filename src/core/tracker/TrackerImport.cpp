#include "tracker/TrackerImport.h"

#include "badgedb/BadgeDatabase.h"
#include "badgedb/ConnectionCloser.h"
#include "host/Directories.h"
#include "host/OutputPane.h"
#include "import/ImportTally.h"
#include "journal/CharacterProfile.h"
#include "journal/JournalRecorder.h"
#include "lists/ImportedLists.h"
#include "lists/ListNames.h"
#include "text/BadgeList.h"
#include "text/FileSystem.h"
#include "text/WriterLock.h"
#include "tracker/TrackerBadges.h"
#include "tracker/TrackerFile.h"

#include <unordered_set>
#include <vector>

namespace hl {

TrackerImport::TrackerImport(BadgeDatabase& data, OutputPane& pane, const Directories& directories)
    : data_(data), pane_(pane), directories_(directories)
{
}

void TrackerImport::ImportFile(const std::string& fileName)
{
    pane_.ClearOutput();
    Import(ReadTrackerFile(fileName), FromFsPath(ToFsPath(fileName).filename()));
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
    lists.SetSavedObserver([&](const std::vector<std::string>& paths) { journal.ListsSaved(paths); });
    lists.BeginAction();
    std::vector<std::string> log;
    if (file.withoutName > 0)
        log.push_back("Skipped " + CountOf(file.withoutName, "character", "characters") + " without a name");
    for (const TrackerCharacter& character : file.characters) {
        if (FileNameForm(character.name).find_first_not_of(" \\") == std::string::npos) {
            log.push_back("Skipped \"" + character.name + "\": its name leaves no file name");
            continue;
        }
        const std::string listPath = BadgeListPath(directories_.OutputDir, character.name);
        ImportedLists::ListFile& listFile = lists.Load(listPath, false);
        lists.WillSave(listFile);
        // What the tracker knows of the character goes into the journal's
        // store too: its morality, world, sex and a server of the data package.
        const VariantContext context = VariantContextOf(character);
        journal.NoteCharacter(listPath, {character.name, "", "", 0, ""});
        journal.NoteProfile(listPath, {context.morality, context.origin, context.sex,
                                       ServerName(character.server).value_or("")});

        log.push_back("Starting badges for " + character.name);
        size_t added = 0;
        size_t unknown = 0;
        std::unordered_set<std::string> namedUnknown;
        for (const std::string& key : character.owned) {
            const TrackerBadges::Badge* badge = badges.Find(key);
            if (!badge) {
                ++unknown;
                if (tally_)
                    tally_->UnknownId();
                if (namedUnknown.insert(key).second)
                    log.push_back("Unknown badge key \"" + key + "\"");
                continue;
            }
            journal.NoteEvent(listPath, badge->displayName, "", JournalHow::Import, source);
            const bool isNew = listFile.list.Add(badge->displayName);
            if (tally_)
                tally_->Badge(character.name, isNew);
            if (!isNew)
                continue;
            ++added;
            log.push_back(TrackerBadges::NameFor(*badge, context));
        }
        log.push_back(CountOf(character.owned.size(), "owned badge key", "owned badge keys") + " in the file, "
                      + std::to_string(added) + " new to the list, " + std::to_string(unknown) + " unknown");
    }
    lists.SaveChanged();
    if (journal.TakeFailed() && tally_)
        tally_->JournalNotWritten();
    pane_.AppendOutputLines(log);
}

} // namespace hl
