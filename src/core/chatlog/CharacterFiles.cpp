/*
 * Collects the names, without extension, of the .txt files in a directory and everything below it,
 * and matches names against wildcard masks. The listing filters with that matcher, which the chat
 * log search shares. A directory that cannot be read ends its own listing quietly; the names found
 * so far stay.
 */
#include "chatlog/CharacterFiles.h"

#include "text/FileSystem.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace hl {

bool MatchesWildcard(const std::string& name, const std::string& mask)
{
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    size_t n = 0, m = 0, starM = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || lower(mask[m]) == lower(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string::npos) {
            // A mismatch lets the latest star take one more character and tries the rest of the
            // mask again. With "a.b.txt" and "*.txt" the first dot matches, "b" fails against "t",
            // and the star grows from "a" to "a.b".
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

namespace {

void Search(const fs::path& dir, std::vector<std::string>& names)
{
    std::error_code ec;
    std::vector<fs::path> subdirectories;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_directory(typeEc)) {
            // A link to a directory is not followed, so a link loop cannot
            // make the search endless.
            if (!it->is_symlink(typeEc))
                subdirectories.push_back(it->path());
            continue;
        }
        std::string fileName = FromFsPath(it->path().filename());
        if (!MatchesWildcard(fileName, "*.txt"))
            continue;
        // The mask ensures there is a dot to find; "a.b.txt" gives "a.b".
        names.push_back(fileName.substr(0, fileName.rfind('.')));
    }
    for (const auto& sub : subdirectories)
        Search(sub, names);
}

} // namespace

std::vector<std::string> ListCharacterNames(const std::string& directory)
{
    std::vector<std::string> names;
    if (!directory.empty())
        Search(ToFsPath(directory), names);
    return names;
}

} // namespace hl
