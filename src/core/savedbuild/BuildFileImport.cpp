#include "savedbuild/BuildFileImport.h"

#include "badgedb/BadgeDatabase.h"
#include "badgedb/ConnectionCloser.h"
#include "badgedb/GameIdLookup.h"
#include "savedbuild/BuildFile.h"
#include "lists/ListNames.h"
#include "lists/ImportedLists.h"
#include "host/Directories.h"
#include "host/OutputPane.h"
#include "import/ImportTally.h"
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
    pane_.ClearOutput();
    Import(ReadBuildFile(fileName));
}

void BuildFileImport::Import(const BuildFile& file)
{
    pane_.ClearOutput();
    WriterLock lock(WriterLock::ForOutputDirectory(directories_.OutputDir), notice_);
    data_.OpenDatabase();
    ConnectionCloser closer(data_);
    GameIdLookup gameIds(data_);

    ImportedLists lists;
    lists.BeginAction();
    ImportedLists::ListFile& listFile = lists.Load(BadgeListPath(directories_.OutputDir, file.name), false);
    lists.WillSave(listFile);

    std::vector<std::string> log{"Starting badges for " + file.name};
    size_t added = 0;
    size_t unknown = 0;
    std::unordered_set<std::string> namedUnknown;   // case-folded
    for (const auto& id : file.gameIds) {
        if (auto badge = gameIds.Find(id)) {
            const bool isNew = listFile.list.Add(badge->displayName);
            added += isNew;
            if (tally_)
                tally_->Badge(file.name, isNew);
            log.push_back(std::move(badge->badge));
        } else {
            ++unknown;
            if (tally_)
                tally_->UnknownId();
            if (namedUnknown.insert(FoldCase(id)).second)
                log.push_back("Unknown game badge id \"" + id + "\"");
        }
    }
    lists.SaveChanged();
    log.push_back(std::to_string(file.gameIds.size()) + " game badge ids in the file, " + std::to_string(added)
                  + " new to the list, " + std::to_string(unknown) + " unknown");
    pane_.AppendOutputLines(log);
}

} // namespace hl
