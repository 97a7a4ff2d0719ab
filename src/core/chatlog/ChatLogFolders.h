// Finding the game's chat log folders where the game is usually installed:
// a game folder holds one folder per account, either in "accounts" (the
// launcher's layout, <game folder>/accounts/<account>/Logs) or directly
// (<game folder>/<account>/Logs), and the game writes its chat logs into the
// account's "Logs". Only folders that hold a chat log count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hl {

struct ChatLogFolder {
    std::string path;            // the "Logs" folder
    size_t logs = 0;             // how many chat log files it holds
    std::int64_t newest = 0;     // the newest one's change time, seconds since the epoch
};

// The chat log folders of every game folder directly inside one of
// `installFolders`, newest chat log first (then by path); each folder once.
// Folders that cannot be read are passed over.
std::vector<ChatLogFolder> FindChatLogFolders(const std::vector<std::string>& installFolders);

// Where games are installed inside the wine prefixes of the user whose home
// is `home`: "~/.wine" and the prefixes of the common game launchers (Lutris
// and others under "~/Games", Bottles, PlayOnLinux, Steam's Proton); in each,
// "Program Files", "Program Files (x86)", "Games" and the drive's root. Only
// folders that exist.
std::vector<std::string> WineInstallFolders(const std::string& home);

// Where games are installed on Windows, from the system's folders (empty
// texts are left out): the program folders, "Games" on the system drive and
// that drive's root, and the user's own programs folder. Only folders that
// exist.
std::vector<std::string> WindowsInstallFolders(const std::string& programFiles, const std::string& programFilesX86,
                                               const std::string& systemDrive, const std::string& localAppData);

} // namespace hl
