// The new chat log scan: imports every "chatlog*.txt" file of the chat log
// directory dated on or after the date the previous scan stored, in file-name
// order, handing the current character on from one file to the next, and
// stores the date of the last file and that character when it completes.
// With several chat log directories (one per game account) each is read in
// turn from its own stored position, and every position is stored at the end
// in one write of the settings file.
//
// The last file is the one the game may still be writing: its last line is
// left for the next scan when no line break ends it yet, and the character
// current at its start is stored too ("starthero"), so that the next scan
// reads it again from its start exactly as this one did (a character who
// played across midnight keeps the badges of the new day's file).
//
// A scan that the user cancels ends after the file under way: the lists
// changed so far are saved and nothing is stored, so the next scan starts
// where this one started.
#pragma once

#include "chatlog/ScanProgress.h"

#include <string>
#include <vector>

namespace hl {

class CancelRequest;
class ChatImport;
class OutputPane;
class SettingsStore;
struct Directories;

// What a scan did: how many chat log files it listed and how many it read
// (imported; a file dated before the stored date is listed only), and
// whether the user cancelled it. Nothing listed when the directory is
// missing or not set.
struct ScanOutcome {
    bool directoryFound = false;   // at least one chat log directory
    // Of several chat log directories, those that do not exist or cannot be
    // read (the others are read, and their positions kept).
    std::vector<std::string> missingFolders;
    size_t filesListed = 0;
    size_t filesRead = 0;
    bool cancelled = false;
};

// The pane's last line after a cancelled scan.
inline constexpr const char* ScanCancelledLine = "Scan cancelled";

// What the summary of a scan says of a chat log directory it could not read.
std::string FolderNotFoundLine(const std::string& directory);

class ChatLogScan {
public:
    ChatLogScan(ChatImport& import, OutputPane& pane, SettingsStore& settings, const Directories& directories);

    // The whole scan (the scan button's click handler). `progress`, when set,
    // is called before the first file and after each file; it changes no
    // output line. `cancel`, when set, is asked after each file (after
    // `progress`) whether to stop there.
    ScanOutcome ScanNewChatLogs(const ScanProgressCallback& progress = {}, CancelRequest* cancel = nullptr);

private:
    ChatImport& import_;
    OutputPane& pane_;
    SettingsStore& settings_;
    const Directories& directories_;
};

} // namespace hl
