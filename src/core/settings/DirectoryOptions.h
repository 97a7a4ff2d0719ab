// The host's two directories and the stored values: restoring them when the
// program starts, and the Options dialog's OK rule, by which the two directory
// texts become the host's directories and the stored values, a text that
// names no existing directory being replaced by the current working directory.
#pragma once

#include <string>

namespace hl {

class SettingsStore;
struct Directories;

// LoadStoredValues, then ChatLogDir and OutputDir from the stored values
// "ChatLogDirectory" and "OutputDirectory".
void LoadStoredDirectories(SettingsStore& store, Directories& dirs);

// Sets ChatLogDir, then the stored value "ChatLogDirectory", then OutputDir
// and the stored value "OutputDirectory". The texts are taken unchanged (not
// trimmed); an empty text never names a directory. The settings file is not
// touched: the values reach it with SaveStoredValues.
void ApplyDirectoryOptions(const std::string& chatLogText, const std::string& outputText, Directories& dirs,
                           SettingsStore& store);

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
