// The chat log files of a chat log directory, as the scan and the watcher
// both see them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hl {

// The names the game gives its chat log files, letter case ignored.
inline constexpr const char* ChatLogMask = "chatlog*.txt";

struct ChatLogFile {
    std::string path;      // the directory, one separator and the name
    std::string sortKey;   // chat logs follow each other in this order
    std::uint64_t size = 0;
};

// Every file directly inside `directory` whose name matches the chat log
// mask, sorted by path ignoring case (then by path). Subdirectories are not
// searched. Throws EngineError "Unable to read directory \"DIR\"" when the
// directory cannot be listed: a scan must not take that for an empty one.
std::vector<ChatLogFile> ListChatLogs(const std::string& directory);

} // namespace hl
