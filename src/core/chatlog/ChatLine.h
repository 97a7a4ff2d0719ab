// The grammar of a chat log line: the 20-byte time stamp column, the login,
// badge and title lines the game prints, and the name filter for titles and
// list entries. Pure functions on bytes; nothing is decoded.
#pragma once

#include "text/FileLineReader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

inline constexpr size_t TimeStampWidth = 20;
inline constexpr std::string_view WelcomeMarker = "Welcome to City of Heroes, ";
inline constexpr std::string_view EnteringMarker = "Now entering the Rogue Isles, ";
inline constexpr std::string_view BadgeMarker = "Congratulations! You earned the ";
inline constexpr std::string_view TitleMarker = " has been selected as new title.";

// Login, badge and title lines pass this first test: the text begins with
// the first byte of a login or badge marker, or ends with the title
// marker's last byte.
inline constexpr LineSieve ChatLineSieve{
    TimeStampWidth, {WelcomeMarker.front(), EnteringMarker.front(), BadgeMarker.front()}, TitleMarker.back()};

// The chat text: the line without its time stamp column (empty for a line
// of 20 bytes or fewer). Inline: the import calls it for every line.
inline std::string_view ChatText(std::string_view line)
{
    return line.size() > TimeStampWidth ? line.substr(TimeStampWidth) : std::string_view();
}

// Whether `line` begins with the game's time stamp column: the date and the
// time of day ("2019-06-15 20:01:02") and a blank.
bool BeginsWithTimeStamp(std::string_view line);

// Whether lines read as entries of a badge list are rather those of a chat
// log: there are some, and at least half of them begin with a time stamp
// (the game writes one at the start of every line it logs; a list entry
// never has one).
bool LooksLikeChatLog(const std::vector<std::string>& lines);

// The character name of a login line, trimmed (possibly empty); nothing when
// the text is no login line.
std::optional<std::string_view> LoginName(std::string_view text);

// The badge key of a badge line: the rest after the marker without its last
// seven bytes (" badge."), trimmed; nothing when the text is no badge line.
std::optional<std::string_view> BadgeKey(std::string_view text);

// The title key of a title line, trimmed; nothing when the text is no title line.
std::optional<std::string_view> TitleKey(std::string_view text);

// False for an empty name, for "." and for names beginning with "Reject ".
bool NameFilter(std::string_view name);

// Every channel message is written with its channel first ("[Local] Joker:
// ...", "[Broadcast] ...", "[Torchbearer Badges]Zed: ..."), and anyone in a
// channel can make it end like a title line. The game's own lines never
// begin with "[", and no badge key does.
inline constexpr char ChannelMark = '[';

// What one chat text means to an import: the login test, then the badge
// test, and the title test only when the badge test failed; a badge line
// whose key is empty and a title key that the name filter rejects count for
// nothing. A channel message is none of them.
struct ChatTextMeaning {
    std::optional<std::string_view> login;   // the character name
    std::optional<std::string_view> badge;   // the badge or title key
    bool title = false;                      // the key is a title line's
};
ChatTextMeaning RecogniseChatText(std::string_view text);

// Whether a line known only by its first bytes `head` (at least the time
// stamp column and the longest marker) and its last bytes `tail` (at least
// the title marker; the two do not overlap) may be a login line, a badge
// line or a title line whose key the name filter accepts (a channel message
// is none of them). False means the line is surely none of them.
bool MayBeRecognisedLine(std::string_view head, std::string_view tail);

// A character's name as the player knows it: the game ends its login line
// with "!" ("Welcome to City of Heroes, Pikkie!"), and the name taken from
// the line keeps it; this is the name without that final "!". For the
// program's own lines about a character.
inline std::string_view NameAsPlayerKnowsIt(std::string_view name)
{
    return name.ends_with('!') ? name.substr(0, name.size() - 1) : name;
}

} // namespace hl
