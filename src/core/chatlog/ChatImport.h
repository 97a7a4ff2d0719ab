// The chat file import: reads one chat log file top to bottom, follows its
// login lines to know which character is playing, adds every badge and title
// to that character's badge list file, and reports in the output pane.
//
// Two entry modes share one engine: ParseChatFile (a file the user chose;
// starts with no character, always offers orphans) and ParseChatLog (the
// carry-over import of the new chat log scan; starts with the character
// handed on from the file before and reports in more detail).
#pragma once

#include "chatlog/ImportedLists.h"

#include <string>

namespace hl {

class BadgeDatabase;
class OutputPane;
class OrphanOwnerChooser;
struct Directories;

class ChatImport {
public:
    ChatImport(BadgeDatabase& data, OutputPane& pane, OrphanOwnerChooser& chooser, const Directories& directories);

    // Parse Chatfile for a file already chosen: clears the pane, imports the
    // file, offers orphans, publishes the log.
    void ParseChatFile(const std::string& fileName);

    // The carry-over import. `hero` is the character current at the start
    // (file-name form; empty for none). Returns the file-name form of the
    // character current at the end, or "" when none is.
    std::string ParseChatLog(const std::string& fileName, const std::string& hero, bool offerOrphans);

private:
    BadgeDatabase& data_;
    OutputPane& pane_;
    OrphanOwnerChooser& chooser_;
    const Directories& directories_;
    ImportedLists lists_;
};

} // namespace hl
