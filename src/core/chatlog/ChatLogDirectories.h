// Every chat log directory in force (a game account each): the first, which
// the settings file keeps as "ChatLogDirectory", and the others, which it
// keeps in the section "ScanPositions" as "ChatLogDirectory2",
// "ChatLogDirectory3" and so on. Two spellings of one folder (a trailing
// separator, a symbolic link, another letter case where the system ignores
// it) are one folder.
#pragma once

#include <string>
#include <vector>

namespace hl {

class IniImage;
struct Directories;

// The section that keeps the chat log directories after the first and the
// scan position of every directory but the one the program's own keys
// belong to.
inline constexpr const char* ScanPositionsSection = "ScanPositions";

// Whether two texts name one folder: the same existing folder, or, for a
// folder that does not exist, the same path once "." and ".." parts and
// trailing separators are gone. An empty text names no folder but itself.
bool SameFolder(const std::string& a, const std::string& b);

// The chat log directories in force, the first first, each folder once.
std::vector<std::string> ChatLogDirectoriesOf(const Directories& directories);

// The chat log directories after the first, as the settings file keeps them.
std::vector<std::string> StoredMoreChatLogDirs(const IniImage& image);
// Replaces them in the image ("ChatLogDirectory2" and on, in this order).
void SetStoredMoreChatLogDirs(IniImage& image, const std::vector<std::string>& dirs);
// The key of the n-th chat log directory (n from 2): "ChatLogDirectoryN".
std::string MoreChatLogDirKey(size_t n);

} // namespace hl
