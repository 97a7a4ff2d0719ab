// The two directory settings that the host holds: where the game writes its
// chat logs and where the character badge lists live. Empty means not set.
// A player with several game accounts has a chat log directory for each:
// ChatLogDir is the first, the others follow it in MoreChatLogDirs.
#pragma once

#include <string>
#include <vector>

namespace hl {

struct Directories {
    std::string ChatLogDir;
    std::string OutputDir;
    std::vector<std::string> MoreChatLogDirs = {};
};

} // namespace hl
