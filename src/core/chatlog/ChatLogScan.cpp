#include "chatlog/ChatLogScan.h"

#include "chatlog/CharacterFiles.h"
#include "chatlog/ChatImport.h"
#include "chatlog/LogDate.h"
#include "host/Directories.h"
#include "host/EngineError.h"
#include "host/OutputPane.h"
#include "settings/SettingsStore.h"
#include "text/BadgeList.h"
#include "text/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace hl {

namespace {

constexpr const char* ChatLogMask = "chatlog*.txt";

struct LogFile {
    std::string path;
    std::string sortKey;
    std::uint64_t size = 0;
};

// Every file directly inside `directory` whose name matches the chat log
// mask, letter case ignored, as the directory, one separator and the name;
// sorted by path ignoring case. Subdirectories are not searched.
std::vector<LogFile> ListChatLogs(const std::string& directory)
{
    const std::string prefix = WithTrailingSeparator(directory);
    std::vector<LogFile> files;
    std::error_code ec;
    fs::directory_iterator it(ToFsPath(directory), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_directory(typeEc))
            continue;
        const std::string name = FromFsPath(it->path().filename());
        if (!MatchesWildcard(name, ChatLogMask))
            continue;
        LogFile file;
        file.path = prefix + name;
        std::error_code sizeEc;
        auto size = it->file_size(sizeEc);
        file.size = sizeEc ? 0 : static_cast<std::uint64_t>(size);
        files.push_back(std::move(file));
    }
    // A directory that cannot be listed is an error, not an empty directory:
    // the scan would otherwise report nothing and look complete.
    if (ec)
        throw EngineError("Unable to read directory \"" + directory + "\"");
    for (auto& file : files)
        file.sortKey = BadgeCompareKey(file.path);
    std::sort(files.begin(), files.end(), [](const LogFile& a, const LogFile& b) {
        return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.path < b.path;
    });
    return files;
}

} // namespace

ChatLogScan::ChatLogScan(ChatImport& import, OutputPane& pane, SettingsStore& settings, const Directories& directories)
    : import_(import), pane_(pane), settings_(settings), directories_(directories)
{
}

void ChatLogScan::ScanNewChatLogs(const ScanProgressCallback& progress)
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
        const std::vector<LogFile> files = ListChatLogs(chatLogDir);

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
        }

        // The lists first: a scan cut short before the keys are written
        // imports the same files again next time, and nothing is lost.
        import_.SaveChangedLists();
        // The four keys go to the file in one rewrite, so that the stored
        // date is never half new.
        settings_.WriteSettings({{"lastyear", std::to_string(fileDate.Year)},
                                 {"lastmonth", std::to_string(fileDate.Month)},
                                 {"lastday", std::to_string(fileDate.Day)},
                                 {"lasthero", hero}});
    });
}

} // namespace hl
