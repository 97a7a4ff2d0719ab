// The small pieces of English the converter writes: lists joined with
// commas and "and", a capital at the start, a full stop at the end, and
// coordinates as the game's /loc shows them.
#pragma once

#include <string>
#include <vector>

namespace hl::convert {

// The non-empty parts, each once, joined by `separator`.
std::string JoinDistinct(const std::vector<std::string>& parts, const std::string& separator);

// "A", "A and B", "A, B and C".
std::string JoinedAsList(const std::vector<std::string>& items);

std::string Capitalised(std::string text);

// The text with a full stop at its end unless it ends with a mark that closes a sentence.
std::string WithFinalStop(std::string text);

} // namespace hl::convert
