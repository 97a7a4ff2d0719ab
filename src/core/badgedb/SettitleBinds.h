// The set-title bind file: game commands that select every badge title the
// badge database knows, one after the other. Loaded in the game with
// /bind_load_file, it makes the chat log print a title line for every badge
// the character owns, which the chat file import then adds to its list.
#pragma once

#include <string>
#include <vector>

namespace hl {

class BadgeDatabase;

// The most commands one line of the bind file holds, "settitle 0" included.
inline constexpr size_t SettitleCommandsPerLine = 50;

// Every distinct set-title id in the column SetTitleIds (ids separated by
// blanks) of the connected database, ascending; 0, which clears the title,
// is left out. Throws EngineError when the column is missing, when a value
// is not a whole number, or when the database holds no id.
std::vector<long long> ReadSetTitleIds(BadgeDatabase& data);

// The lines of the bind file: "settitle 0" followed by up to 49 commands
// "settitle N" of the ids in the given order, joined by "$$".
std::vector<std::string> SettitleBindLines(const std::vector<long long>& ids);

} // namespace hl
