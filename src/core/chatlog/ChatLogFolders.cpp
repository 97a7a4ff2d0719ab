/*
 * Searches the usual install places for folders that hold chat logs and ranks them by their newest
 * log. The platform functions turn a home directory or the Windows base folders into a list of
 * existing install folders; the search takes such a list and looks at fixed depths below each one.
 * Folders that are absent or unreadable count as having nothing inside, so no candidate has to be
 * checked beforehand and one bad folder does not stop the rest.
 */
#include "chatlog/ChatLogFolders.h"

#include "chatlog/ChatLogFiles.h"
#include "lists/CharacterFiles.h"
#include "text/FileSystem.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace hl {

namespace {

// The subfolders of `folder` (none when it cannot be read).
std::vector<fs::path> Subfolders(const fs::path& folder)
{
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_directory(typeEc))
            found.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the search visit folders in the same order
    // each time.
    std::sort(found.begin(), found.end());
    return found;
}

// The subfolder of `folder` named `name` ignoring case (Windows folders keep
// the case they were made with; wine's too).
std::vector<fs::path> NamedSubfolders(const fs::path& folder, const std::string& name)
{
    std::vector<fs::path> found;
    for (const auto& sub : Subfolders(folder))
        if (MatchesWildcard(FromFsPath(sub.filename()), name))
            found.push_back(sub);
    return found;
}

void AddIfChatLogs(const fs::path& logs, std::vector<ChatLogFolder>& found, std::set<std::string>& seen)
{
    const std::string path = FromFsPath(logs);
    // One folder can be reached twice when install folders lie inside each other:
    // "drive_c/Games/accounts/a/logs" is found from "drive_c" by the launcher's layout and from
    // "drive_c/Games" by the other, with "accounts" taken for the game.
    if (seen.count(path))
        return;
    ChatLogFolder folder{path, 0, 0};
    std::error_code ec;
    for (fs::directory_iterator it(logs, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_directory(typeEc) || !MatchesWildcard(FromFsPath(it->path().filename()), ChatLogMask))
            continue;
        ++folder.logs;
        std::error_code timeEc;
        const auto time = it->last_write_time(timeEc);
        if (!timeEc) {
            const auto system = std::chrono::file_clock::to_sys(time);
            // Seconds since 1970. A log whose time cannot be read still counts as a log, and a
            // folder where no time could be read keeps 0.
            folder.newest = std::max<std::int64_t>(
                folder.newest, std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count());
        }
    }
    if (folder.logs == 0)
        return;
    seen.insert(path);
    found.push_back(std::move(folder));
}

void AddExisting(const std::string& folder, std::vector<std::string>& folders)
{
    // Keeps the order of the calls and drops repeats by their exact text, so two spellings of one
    // folder would both stay.
    if (!folder.empty() && DirectoryExists(folder)
        && std::find(folders.begin(), folders.end(), folder) == folders.end())
        folders.push_back(folder);
}

} // namespace

std::vector<ChatLogFolder> FindChatLogFolders(const std::vector<std::string>& installFolders)
{
    std::vector<ChatLogFolder> found;
    std::set<std::string> seen;
    for (const auto& install : installFolders) {
        for (const auto& game : Subfolders(ToFsPath(install))) {
            // The launcher's layout, then accounts directly in the game folder.
            for (const auto& accounts : NamedSubfolders(game, "accounts"))
                for (const auto& account : Subfolders(accounts))
                    for (const auto& logs : NamedSubfolders(account, "logs"))
                        AddIfChatLogs(logs, found, seen);
            for (const auto& account : Subfolders(game))
                for (const auto& logs : NamedSubfolders(account, "logs"))
                    AddIfChatLogs(logs, found, seen);
        }
    }
    // The folder written to last comes first; those without a readable time come at the end. Equal
    // times fall back to the path, which is unique here.
    std::stable_sort(found.begin(), found.end(), [](const ChatLogFolder& a, const ChatLogFolder& b) {
        return a.newest != b.newest ? a.newest > b.newest : a.path < b.path;
    });
    return found;
}

std::vector<std::string> WineInstallFolders(const std::string& home)
{
    const fs::path root = ToFsPath(home);
    // Drives are only candidates: this one is added without a look at the disk, and those that do
    // not exist drop out when their folders are added below.
    std::vector<fs::path> drives = {root / ".wine" / "drive_c"};
    // Lutris and others: a prefix per game under ~/Games; Bottles and
    // PlayOnLinux: a prefix per bottle; Steam: one per game it runs with Proton.
    for (const auto& prefix : Subfolders(root / "Games"))
        drives.push_back(prefix / "drive_c");
    for (const auto& prefix : Subfolders(root / ".local" / "share" / "bottles" / "bottles"))
        drives.push_back(prefix / "drive_c");
    for (const auto& prefix : Subfolders(root / ".PlayOnLinux" / "wineprefix"))
        drives.push_back(prefix / "drive_c");
    for (const auto& steam : {root / ".steam" / "steam", root / ".local" / "share" / "Steam"})
        for (const auto& game : Subfolders(steam / "steamapps" / "compatdata"))
            drives.push_back(game / "pfx" / "drive_c");
    std::vector<std::string> folders;
    for (const auto& drive : drives) {
        for (const char* name : {"Program Files", "Program Files (x86)", "Games"})
            AddExisting(FromFsPath(drive / name), folders);
        // The drive itself is an install folder as well, for games placed directly in its root.
        AddExisting(FromFsPath(drive), folders);
    }
    return folders;
}

std::vector<std::string> WindowsInstallFolders(const std::string& programFiles, const std::string& programFilesX86,
                                               const std::string& systemDrive, const std::string& localAppData)
{
    std::vector<std::string> folders;
    AddExisting(programFiles, folders);
    AddExisting(programFilesX86, folders);
    // Without this test an empty drive would leave a bare "Games", which is no folder on the
    // system drive.
    if (!systemDrive.empty()) {
        AddExisting(WithTrailingSeparator(systemDrive) + "Games", folders);
        // The separator matters: on Windows "C:" alone means the current directory of that drive,
        // while "C:\" is its root.
        AddExisting(WithTrailingSeparator(systemDrive), folders);
    }
    if (!localAppData.empty())
        AddExisting(WithTrailingSeparator(localAppData) + "Programs", folders);
    return folders;
}

} // namespace hl
