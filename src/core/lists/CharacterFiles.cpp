#include "lists/CharacterFiles.h"

#include "lists/ListNames.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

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

// Case-blind alphabetical, as the Windows file search lists a directory:
// ASCII letters compared as capitals (so "_" comes after the letters), names
// that differ only in case in byte order. The same on every platform and
// file system.
bool CaseBlindBefore(const std::string& a, const std::string& b)
{
    auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : int(c); };
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const int x = upper(static_cast<unsigned char>(a[i]));
        const int y = upper(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

void Search(const fs::path& dir, const std::string& shownDir, std::vector<CharacterFile>& files)
{
    std::error_code ec;
    std::vector<std::pair<fs::path, std::string>> subdirectories;
    std::vector<std::string> fileNames;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_directory(typeEc)) {
            // A link to a directory is not followed, so a link loop cannot
            // make the search endless.
            if (!it->is_symlink(typeEc))
                subdirectories.emplace_back(it->path(),
                                            WithTrailingSeparator(shownDir + FromFsPath(it->path().filename())));
            continue;
        }
        std::string fileName = FromFsPath(it->path().filename());
        if (MatchesWildcard(fileName, "*.txt"))
            fileNames.push_back(std::move(fileName));
    }
    std::sort(fileNames.begin(), fileNames.end(), CaseBlindBefore);
    for (const auto& fileName : fileNames)
        files.push_back({fileName.substr(0, fileName.rfind('.')), shownDir + fileName});
    std::sort(subdirectories.begin(), subdirectories.end(),
              [](const auto& a, const auto& b) { return CaseBlindBefore(a.second, b.second); });
    for (const auto& [sub, shown] : subdirectories)
        Search(sub, shown, files);
}

} // namespace

std::vector<CharacterFile> ListCharacterFiles(const std::string& directory)
{
    std::vector<CharacterFile> files;
    // A directory text holding a NUL names no directory (the system would
    // take the part before the NUL).
    if (!directory.empty() && !HoldsNul(directory))
        Search(ToFsPath(directory), WithTrailingSeparator(directory), files);
    return files;
}

std::vector<std::string> ListCharacterNames(const std::string& directory)
{
    std::vector<std::string> names;
    for (auto& file : ListCharacterFiles(directory))
        names.push_back(std::move(file.name));
    return names;
}

std::string OrphanReceiverPath(const std::string& directory, const std::string& owner)
{
    const std::string folder = WithTrailingSeparator(directory);
    for (const auto& file : ListCharacterFiles(folder))
        if (file.name == owner)
            return file.path;
    return folder + std::string(TrimBlanks(FileNameForm(owner))) + ".txt";
}

} // namespace hl
