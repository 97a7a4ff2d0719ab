// The characters that have a badge list file in the output directory or
// below it, as the orphan badge selector lists them.
#pragma once

#include <string>
#include <vector>

namespace hl {

// Whether `name` matches the wildcard `mask` (* any run, ? one character),
// ASCII letter case ignored.
bool MatchesWildcard(const std::string& name, const std::string& mask);

// Every file matching "*.txt" in `directory` and its subdirectories at any
// depth: within each directory its files first, then each subdirectory
// searched completely before the next, both in case-blind alphabetical order
// of their names (whatever order the file system lists them in). Each name is
// the file name without its extension (the last "." and what follows).
// Duplicates kept. A missing or empty directory text gives no names.
std::vector<std::string> ListCharacterNames(const std::string& directory);

// A badge list file that the search finds: the name it is listed under and
// its path (the directory as given, then the way down to the file).
struct CharacterFile {
    std::string name;
    std::string path;
};
// The files behind ListCharacterNames, in the same order.
std::vector<CharacterFile> ListCharacterFiles(const std::string& directory);

// The list that giving orphans to `owner` (a name the orphan selector
// listed) writes: the very file listed under that name, the first in the
// search order when several share it; else the file-name form of `owner`,
// trimmed, with ".txt", directly in `directory`.
std::string OrphanReceiverPath(const std::string& directory, const std::string& owner);

} // namespace hl
