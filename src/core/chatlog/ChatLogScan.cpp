#include "chatlog/ChatLogScan.h"

#include "chatlog/ChatImport.h"
#include "chatlog/ChatLogFiles.h"
#include "chatlog/LogDate.h"
#include "chatlog/ScanPosition.h"
#include "host/CancelRequest.h"
#include "host/Directories.h"
#include "host/EngineError.h"
#include "host/OutputPane.h"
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

ScanProgress ScanProgress::Before(const std::vector<ChatLogFile>& files)
{
    ScanProgress state;
    state.filesTotal = files.size();
    for (const auto& file : files)
        state.bytesTotal += file.size;
    return state;
}

ChatLogScan::ChatLogScan(ChatImport& import, OutputPane& pane, SettingsStore& settings, const Directories& directories)
    : import_(import), pane_(pane), settings_(settings), directories_(directories)
{
}

ScanOutcome ChatLogScan::ScanNewChatLogs(const ScanProgressCallback& progress, CancelRequest* cancel)
{
    ScanOutcome outcome;
    pane_.ClearOutput();
    const std::string chatLogDir = directories_.ChatLogDir;
    if (!DirectoryExists(chatLogDir))
        return outcome;
    outcome.directoryFound = true;

    // One action for the whole scan: one writer lock (taken before the keys
    // are read, so that two scans never import the same files at once), one
    // database connection, and each changed list written once at the end.
    import_.RunAction([&] {
        const ScanPosition stored = ReadScanPosition(settings_);
        std::string hero = stored.hero;

        LogDate fileDate = stored.date;
        const std::vector<ChatLogFile> files = ListChatLogs(chatLogDir);
        outcome.filesListed = files.size();
        const size_t readLast = LastFileOfDate(files, stored.date);
        // The character the last file started with (none when it was not
        // read; as read when there is no file).
        std::string lastFileStart = stored.startHero;

        bool cancelled = false;
        ScanProgress state = ScanProgress::Before(files);
        if (progress)
            progress(state);

        for (size_t i = 0; i < files.size(); ++i) {
            const ChatLogFile& file = files[i];
            const bool last = i + 1 == files.size();
            pane_.AppendOutputLine(file.path);
            fileDate = LogDateFromPath(file.path);
            // The file that the previous scan read last is read again as that
            // scan started it; another of its day starts with no character.
            hero = FileStartHero(stored, fileDate, i == readLast, std::move(hero));
            lastFileStart.clear();
            if (stored.date <= fileDate) {
                if (last)
                    lastFileStart = hero;
                // The game may be writing the last file still: a half-written
                // last line waits for the next scan, which reads this file
                // again (its date is the one stored).
                hero = import_.ParseChatLog(file.path, hero, /*offerOrphans=*/false,
                                            last ? ChatImport::UnendedLastLine::Leave
                                                 : ChatImport::UnendedLastLine::Read);
                ++outcome.filesRead;
            }
            ++state.filesDone;
            state.bytesDone += file.size;
            if (progress)
                progress(state);
            if (cancel != nullptr && state.filesDone < files.size() && cancel->CancelRequested()) {
                cancelled = true;
                break;
            }
        }

        // The lists first: a scan cut short before the keys are written
        // imports the same files again next time, and nothing is lost.
        import_.SaveChangedLists();
        if (cancelled) {
            outcome.cancelled = true;
            pane_.AppendOutputLine(ScanCancelledLine);
            return;
        }
        WriteScanPosition(settings_, {fileDate, hero, lastFileStart});
    });
    return outcome;
}

} // namespace hl
