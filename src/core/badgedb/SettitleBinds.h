// The set-title bind file: game commands that select every badge title the
// badge database knows, one after the other. Loaded in the game with
// /bind_load_file, the game runs each line's commands, joined by "$$", in
// turn; no key is bound. Each line first clears the title, then selects its
// share of the titles:
//   settitle 0$$settitle 1$$settitle 2$$...$$settitle 50
// The game is seen running lines of this form with fifty titles each, far
// longer than 255 characters. The chat log prints a title line for every
// badge the character owns, which the chat file import then adds to its
// list. The character's own title is not kept: the player selects it again.
#pragma once

#include <string>
#include <vector>

namespace hl {

class BadgeDatabase;

// How many titles one line of the bind file selects at most.
inline constexpr size_t TitlesPerBindLine = 50;

// Every distinct set-title id in the column SetTitleIds (ids separated by
// blanks) of the connected database, ascending; 0, which clears the title,
// is left out. Throws EngineError when the column is missing, when a value
// is not a whole number, or when the database holds no id.
std::vector<long long> ReadSetTitleIds(BadgeDatabase& data);

// The lines of the bind file: each "settitle 0" followed by "$$settitle N"
// for the next TitlesPerBindLine ids (fewer on the last line), in the given
// order.
std::vector<std::string> SettitleBindLines(const std::vector<long long>& ids);

} // namespace hl
