#include "import/ChatLogScan.h"

#include "import/ChatImport.h"
#include "chatlog/ChatLogDirectories.h"
#include "chatlog/ChatLogFiles.h"
#include "chatlog/LogDate.h"
#include "chatlog/ScanPosition.h"
#include "host/CancelRequest.h"
#include "host/Directories.h"
#include "host/EngineError.h"
#include "host/OutputPane.h"
#include "settings/IniImage.h"
#include "settings/SettingsStore.h"
#include "text/FileSystem.h"

#include <utility>
#include <vector>

namespace hl {

namespace {

// The position in `files` of the last file dated `date`, the one a scan that
// stored this date read last; files.size() when there is none. A name
// without a valid date is no such file (the scan fails at it in turn).
size_t LastFileOfDate(const std::vector<ChatLogFile>& files, const LogDate& date)
{
    size_t found = files.size();
    for (size_t i = 0; i < files.size(); ++i) {
        try {
            if (date == LogDateFromPath(files[i].path))
                found = i;
        } catch (const EngineError&) {
        }
    }
    return found;
}

} // namespace

std::string FolderNotFoundLine(const std::string& directory)
{
    return "Chat log folder " + QuotedPath(directory) + " not found";
}

ChatLogScan::ChatLogScan(ChatImport& import, OutputPane& pane, SettingsStore& settings, const Directories& directories)
    : import_(import), pane_(pane), settings_(settings), directories_(directories)
{
}

ScanOutcome ChatLogScan::ScanNewChatLogs(const ScanProgressCallback& progress, CancelRequest* cancel)
{
    ScanOutcome outcome;
    pane_.ClearOutput();
    // Every chat log directory (a game account each), each read from where
    // its own previous scan stopped, the current character carried only
    // from one of its logs to the next. One directory alone is read as it
    // always was: a missing one ends the scan silently.
    const std::vector<std::string> folders = ChatLogDirectoriesOf(directories_);
    std::vector<std::string> present;
    for (const auto& folder : folders) {
        if (DirectoryExists(folder))
            present.push_back(folder);
        else if (folders.size() > 1)
            outcome.missingFolders.push_back(folder);
    }
    const auto sayMissing = [&] {
        for (const auto& folder : outcome.missingFolders)
            pane_.AppendOutputLine(FolderNotFoundLine(folder));
    };
    if (present.empty()) {
        sayMissing();
        return outcome;
    }
    outcome.directoryFound = true;

    // One action for the whole scan: one writer lock (taken before the keys
    // are read, so that two scans never import the same files at once), one
    // database connection, and each changed list written once at the end.
    import_.RunAction([&] {
        const IniImage image = settings_.ReadSettingsImage();
        const std::string ownKeysDirectory = OwnKeysDirectory(image, directories_.ChatLogDir);

        struct FolderScan {
            std::string directory;
            StoredScanPosition stored;
            std::vector<ChatLogFile> files;
            ScanPosition reached;
        };
        std::vector<FolderScan> scans;
        std::vector<ChatLogFile> allFiles;
        for (const auto& folder : present) {
            FolderScan scan{folder, FolderScanPosition(image, ownKeysDirectory, folder), {}, {}};
            try {
                scan.files = ListChatLogs(folder);
            } catch (const EngineError&) {
                // One of several that cannot be read: the others are read,
                // and its position stays as it is.
                if (present.size() == 1 && folders.size() == 1)
                    throw;
                outcome.missingFolders.push_back(folder);
                continue;
            }
            allFiles.insert(allFiles.end(), scan.files.begin(), scan.files.end());
            scans.push_back(std::move(scan));
        }
        outcome.filesListed = allFiles.size();

        bool cancelled = false;
        ScanProgress state = ScanProgress::Before(allFiles);
        if (progress)
            progress(state);

        for (FolderScan& scan : scans) {
            if (!scan.stored.damage.empty())
                pane_.AppendOutputLine(scan.stored.damage);
            const ScanPosition& stored = scan.stored.position;
            const std::vector<ChatLogFile>& files = scan.files;
            std::string hero = stored.hero;
            LogDate fileDate = stored.date;
            const size_t readLast = LastFileOfDate(files, stored.date);
            // The character the last file started with (none when it was not
            // read; as read when there is no file).
            std::string lastFileStart = stored.startHero;

            for (size_t i = 0; i < files.size(); ++i) {
                const ChatLogFile& file = files[i];
                const bool last = i + 1 == files.size();
                pane_.AppendOutputLine(file.path);
                fileDate = LogDateFromPath(file.path);
                // The file that the previous scan read last is read again as
                // that scan started it; another of its day starts with no
                // character.
                hero = FileStartHero(stored, fileDate, i == readLast, std::move(hero));
                lastFileStart.clear();
                if (stored.date <= fileDate) {
                    if (last)
                        lastFileStart = hero;
                    // The game may be writing the last file still: a
                    // half-written last line waits for the next scan, which
                    // reads this file again (its date is the one stored).
                    hero = import_.ParseChatLog(file.path, hero, /*offerOrphans=*/false,
                                                last ? ChatImport::UnendedLastLine::Leave
                                                     : ChatImport::UnendedLastLine::Read);
                    ++outcome.filesRead;
                }
                ++state.filesDone;
                state.bytesDone += file.size;
                if (progress)
                    progress(state);
                if (cancel != nullptr && state.filesDone < allFiles.size() && cancel->CancelRequested()) {
                    cancelled = true;
                    break;
                }
            }
            if (cancelled)
                break;
            scan.reached = ScanPosition{fileDate, hero, lastFileStart};
        }

        // The lists first: a scan cut short before the keys are written
        // imports the same files again next time, and nothing is lost.
        import_.SaveChangedLists();
        sayMissing();
        if (cancelled) {
            outcome.cancelled = true;
            pane_.AppendOutputLine(ScanCancelledLine);
            return;
        }
        // Every directory's position in one rewrite of the settings file.
        settings_.ChangeSettings([&](IniImage& file) {
            const std::string owner = OwnKeysDirectory(file, directories_.ChatLogDir);
            for (const FolderScan& scan : scans)
                SetFolderScanPosition(file, owner, scan.directory, scan.reached);
        });
    });
    return outcome;
}

} // namespace hl
