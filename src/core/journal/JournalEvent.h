// One row of the journal's events: a badge list entry of a character, when
// it came and how.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hl {

// How an entry came: a badge line ("earned"), a title line ("title"), a
// build export ("build export"), a file from the web tracker ("import"), a
// mark the player made ("by hand").
enum class JournalHow { Earned, Title, BuildExport, Import, ByHand };

// The word stored for `how`.
std::string_view HowText(JournalHow how);
// The kind a stored word names; nothing for a word no release wrote.
std::optional<JournalHow> HowFromText(std::string_view text);

struct JournalEvent {
    std::string listFile;   // the character: its list file, relative to the output directory
    std::string badge;      // the entry as written to the list
    std::string when;       // "YYYY-MM-DD HH:MM:SS" as the log line gives it, "" when not known
    JournalHow how = JournalHow::Earned;
    std::string source;     // the name of the file it came from (without its directory)
};

// The time stamp of a chat log line ("YYYY-MM-DD HH:MM:SS", its first 19
// bytes, a view into `line`), or "" when the line begins with none.
std::string_view ChatLineWhen(std::string_view line);

} // namespace hl
