/*
 * Lists the chat logs directly inside one directory in a fixed order, with their sizes. Unlike the
 * folder search, it reports a listing that fails, at its start or midway, as an error.
 */
#include "chatlog/ChatLogFiles.h"

#include "lists/CharacterFiles.h"
#include "host/EngineError.h"
#include "text/BadgeList.h"
#include "text/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace hl {

std::vector<ChatLogFile> ListChatLogs(const std::string& directory)
{
    const std::string prefix = WithTrailingSeparator(directory);
    std::vector<ChatLogFile> files;
    std::error_code ec;
    fs::directory_iterator it(ToFsPath(directory), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_directory(typeEc))
            continue;
        const std::string name = FromFsPath(it->path().filename());
        if (!MatchesWildcard(name, ChatLogMask))
            continue;
        ChatLogFile file;
        file.path = prefix + name;
        std::error_code sizeEc;
        auto size = it->file_size(sizeEc);
        // A file whose size cannot be read is still listed, with size 0.
        file.size = sizeEc ? 0 : static_cast<std::uint64_t>(size);
        files.push_back(std::move(file));
    }
    // A failed step also ends the loop, so this test tells a broken listing from a finished one.
    if (ec)
        throw EngineError("Unable to read directory \"" + directory + "\"");
    for (auto& file : files)
        file.sortKey = BadgeCompareKey(file.path);
    std::sort(files.begin(), files.end(), [](const ChatLogFile& a, const ChatLogFile& b) {
        // Names that differ only in letter case share a sort key; the path then settles their
        // order, whatever order the directory gave.
        return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.path < b.path;
    });
    return files;
}

} // namespace hl
