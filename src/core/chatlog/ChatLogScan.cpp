#include "chatlog/ChatLogScan.h"

#include "chatlog/ChatImport.h"
#include "chatlog/ChatLogFiles.h"
#include "chatlog/LogDate.h"
#include "host/CancelRequest.h"
#include "host/Directories.h"
#include "host/EngineError.h"
#include "host/OutputPane.h"
#include "settings/SettingsStore.h"
#include "text/FileSystem.h"

#include <vector>

namespace hl {

ChatLogScan::ChatLogScan(ChatImport& import, OutputPane& pane, SettingsStore& settings, const Directories& directories)
    : import_(import), pane_(pane), settings_(settings), directories_(directories)
{
}

void ChatLogScan::ScanNewChatLogs(const ScanProgressCallback& progress, CancelRequest* cancel)
{
    pane_.ClearOutput();
    const std::string chatLogDir = directories_.ChatLogDir;
    if (!DirectoryExists(chatLogDir))
        return;

    // One action for the whole scan: one writer lock (taken before the keys
    // are read, so that two scans never import the same files at once), one
    // database connection, and each changed list written once at the end.
    import_.RunAction([&] {
        LogDate storedDate;
        storedDate.Year = LowSixteenBits(settings_.ReadIntegerSetting("lastyear", 2000));
        storedDate.Month = LowSixteenBits(settings_.ReadIntegerSetting("lastmonth", 1));
        storedDate.Day = LowSixteenBits(settings_.ReadIntegerSetting("lastday", 1));
        std::string hero = settings_.ReadStringSetting("lasthero", "");

        LogDate fileDate = storedDate;
        const std::vector<ChatLogFile> files = ListChatLogs(chatLogDir);

        bool cancelled = false;
        ScanProgress state;
        state.filesTotal = files.size();
        for (const auto& file : files)
            state.bytesTotal += file.size;
        if (progress)
            progress(state);

        for (const auto& file : files) {
            pane_.AppendOutputLine(file.path);
            fileDate = LogDateFromPath(file.path);
            if (storedDate == fileDate)
                hero.clear();
            if (storedDate <= fileDate)
                hero = import_.ParseChatLog(file.path, hero, /*offerOrphans=*/false);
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
            pane_.AppendOutputLine(ScanCancelledLine);
            return;
        }
        // The four keys go to the file in one rewrite, so that the stored
        // date is never half new.
        settings_.WriteSettings({{"lastyear", std::to_string(fileDate.Year)},
                                 {"lastmonth", std::to_string(fileDate.Month)},
                                 {"lastday", std::to_string(fileDate.Day)},
                                 {"lasthero", hero}});
    });
}

} // namespace hl
