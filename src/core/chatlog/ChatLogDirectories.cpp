/*
 * Decides which chat log directories are in force and moves the additional ones between the
 * settings image and a plain list. Folder identity rests on one comparison, which asks the file
 * system first and falls back to the spelling of the paths. Reading and writing share one key
 * scheme, numbered from 2 because the first directory is kept elsewhere. Writing replaces the
 * whole numbered set and leaves the section's other entries in their order.
 */
#include "chatlog/ChatLogDirectories.h"

#include "host/Directories.h"
#include "settings/IniImage.h"
#include "text/FileSystem.h"

#include <filesystem>
#include <system_error>

namespace hl {

namespace {

namespace fs = std::filesystem;

// The path as written, without "." and ".." parts and trailing separators.
std::string PlainSpelling(const std::string& path)
{
    // Works on the text alone, so it also serves folders that do not exist: "/a/b/../c/" becomes
    // "/a/c". The size test keeps a lone root separator.
    std::string plain = FromFsPath(ToFsPath(path).lexically_normal());
    while (plain.size() > 1 && IsPathSeparator(plain.back()))
        plain.pop_back();
    return plain;
}

constexpr std::string_view DirectoryKeyPrefix = "ChatLogDirectory";

// Whether `key` is "ChatLogDirectoryN" (N a number, any letter case).
bool IsMoreChatLogDirKey(const std::string& key)
{
    // The bare prefix is refused, as at least one digit must follow.
    if (key.size() <= DirectoryKeyPrefix.size()
        || !EqualsIgnoringAsciiCase(std::string_view(key).substr(0, DirectoryKeyPrefix.size()), DirectoryKeyPrefix))
        return false;
    for (size_t i = DirectoryKeyPrefix.size(); i < key.size(); ++i)
        if (key[i] < '0' || key[i] > '9')
            return false;
    return true;
}

} // namespace

bool SameFolder(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    // System calls end a path at a NUL, so such a text could be taken for another, shorter path.
    if (a.empty() || b.empty() || HoldsNul(a) || HoldsNul(b))
        return false;
    std::error_code ec;
    // Sees through links and differing spellings, but needs folders that exist; an error here only
    // means that the spelling decides.
    if (fs::equivalent(ToFsPath(a), ToFsPath(b), ec) && !ec)
        return true;
#ifdef _WIN32
    return EqualsIgnoringAsciiCase(PlainSpelling(a), PlainSpelling(b));
#else
    return PlainSpelling(a) == PlainSpelling(b);
#endif
}

std::vector<std::string> ChatLogDirectoriesOf(const Directories& directories)
{
    // The first directory goes in unchecked, even when empty, so the result has at least one
    // element. Of two spellings of one folder the earlier stays.
    std::vector<std::string> dirs{directories.ChatLogDir};
    for (const auto& dir : directories.MoreChatLogDirs) {
        bool known = dir.empty();
        for (const auto& earlier : dirs)
            known = known || SameFolder(earlier, dir);
        if (!known)
            dirs.push_back(dir);
    }
    return dirs;
}

std::string MoreChatLogDirKey(size_t n) { return std::string(DirectoryKeyPrefix) + std::to_string(n); }

std::vector<std::string> StoredMoreChatLogDirs(const IniImage& image)
{
    std::vector<std::string> dirs;
    const IniSection* section = image.FindSection(ScanPositionsSection);
    if (!section)
        return dirs;
    // In the order of their numbers; a gap in them is no end.
    for (size_t n = 2; n < 2 + section->entries.size() * 2; ++n) {
        // The numbers tried grow with the section's size, which leaves room for gaps: three
        // entries mean 2 to 7.
        if (const std::string* dir = image.Find(ScanPositionsSection, MoreChatLogDirKey(n)))
            if (!dir->empty())
                dirs.push_back(*dir);
    }
    return dirs;
}

void SetStoredMoreChatLogDirs(IniImage& image, const std::vector<std::string>& dirs)
{
    // One folder alone: the file stays as it always was.
    if (dirs.empty() && !image.FindSection(ScanPositionsSection))
        return;
    IniSection& section = image.SectionToChange(ScanPositionsSection);
    // Lines that are no keys are kept too. Entries are moved out here, so the section is unusable
    // until the new list is assigned below.
    std::vector<IniEntry> kept;
    for (auto& entry : section.entries)
        if (!entry.isKey || !IsMoreChatLogDirKey(entry.key))
            kept.push_back(std::move(entry));
    // The list first, the positions after it.
    std::vector<IniEntry> entries;
    for (size_t i = 0; i < dirs.size(); ++i) {
        IniEntry entry;
        entry.isKey = true;
        entry.key = MoreChatLogDirKey(i + 2);
        entry.value = dirs[i];
        entries.push_back(std::move(entry));
    }
    for (auto& entry : kept)
        entries.push_back(std::move(entry));
    section.entries = std::move(entries);
    // Must follow the assignment: only then does it show whether clearing the directories left the
    // section empty.
    image.RemoveEmptySection(ScanPositionsSection);
}

} // namespace hl
