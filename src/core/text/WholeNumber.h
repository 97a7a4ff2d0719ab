// Whole decimal numbers in text: an optional minus sign, then decimal digits,
// in the 32-bit signed range, and nothing else (no blanks, no plus sign, no
// other base).
#pragma once

#include <string_view>

namespace hl {

// Sets `result` and returns true when `text` is such a number as a whole.
bool ParseWholeNumber(std::string_view text, int& result);

} // namespace hl
