// The host's two directories and the stored values: restoring them when the
// program starts, and the Options dialog's OK rule, by which the two directory
// texts become the host's directories and the stored values, a text that
// names no existing directory being replaced by the current working directory.
#pragma once

#include <string>
#include <vector>

namespace hl {

class SettingsStore;
struct Directories;

// LoadStoredValues, then ChatLogDir and OutputDir from the stored values
// "ChatLogDirectory" and "OutputDirectory", and the chat log directories
// after the first from the settings file.
void LoadStoredDirectories(SettingsStore& store, Directories& dirs);

// Sets ChatLogDir, then the stored value "ChatLogDirectory", then OutputDir
// and the stored value "OutputDirectory". The texts are taken unchanged (not
// trimmed); an empty text never names a directory. The settings file is not
// touched: the values reach it with SaveStoredValues.
void ApplyDirectoryOptions(const std::string& chatLogText, const std::string& outputText, Directories& dirs,
                           SettingsStore& store);

// The same with every chat log directory text, the first first: the first
// as above; each other one as it is typed (a folder that is gone for a
// while, such as one on a drive that is not plugged in, is kept); empty
// texts and a second spelling of a folder already in the list are left out.
void ApplyDirectoryOptions(const std::vector<std::string>& chatLogTexts, const std::string& outputText,
                           Directories& dirs, SettingsStore& store);

// Stores the directories in force in one write of the settings file: the two
// stored values and the chat log directories after the first. When the
// first chat log directory is another folder than `chatLogDirBefore` (the
// one in force before), the scan positions move with it: the program's own
// keys hold the new first directory's position, the old one keeps its own.
void SaveDirectorySettings(SettingsStore& store, const Directories& dirs, const std::string& chatLogDirBefore);

// Before OK is taken: the one line that says which typed directory does not
// exist (a text that is not empty and names no existing directory, such as
// a path with a mistyped letter or the path of a file), or "" when none. An
// empty text is none: it stands for the working directory.
std::string MissingDirectoryLine(const std::string& chatLogText, const std::string& outputText);
// Whether a typed directory text is one MissingDirectoryLine names.
bool NamesMissingDirectory(const std::string& text);

// After OK: the warning for a chat log directory that holds no chat log file
// (what a scan would read), or "" when it holds one.
std::string NoChatLogsWarning(const std::string& chatLogDir);

} // namespace hl
