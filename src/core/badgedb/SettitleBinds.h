// The set-title bind file: game commands that select every badge title the
// badge database knows, one after the other. The game reads a bind file as
// one bind per line, KEY "command", and runs the commands joined by "$$"
// after the quoted one as it loads the line. So each line binds one key to
// the harmless "nop" and then selects its share of the titles:
//   ALT+F12 "nop"$$settitle 1$$settitle 2$$...
// Loaded in the game with /bindloadfile, the file makes the chat log print a
// title line for every badge the character owns, which the chat file import
// then adds to its list; the key is left bound to "nop".
#pragma once

#include <string>
#include <vector>

namespace hl {

class BadgeDatabase;

// The longest bind line the game accepts, in bytes.
inline constexpr size_t BindLineLimit = 255;

// The key that the bind file binds unless the player names another: a chord
// that players rarely use, since loading the file leaves it bound to "nop".
inline constexpr const char* DefaultSettitleBindKey = "ALT+F12";

// True when `key` can stand as the key of a bind line: one or more bytes,
// each a visible ASCII character other than the double quote.
bool IsBindKey(const std::string& key);

// Every distinct set-title id in the column SetTitleIds (ids separated by
// blanks) of the connected database, ascending; 0, which clears the title,
// is left out. Throws EngineError when the column is missing, when a value
// is not a whole number, or when the database holds no id.
std::vector<long long> ReadSetTitleIds(BadgeDatabase& data);

// The lines of the bind file: each `key` "nop" followed by as many commands
// "$$settitle N" of the ids, in the given order, as fit in BindLineLimit
// bytes. Throws EngineError when the key is no bind key, or so long that no
// command fits beside it.
std::vector<std::string> SettitleBindLines(const std::vector<long long>& ids, const std::string& key);

} // namespace hl
