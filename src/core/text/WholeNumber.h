// Numbers in text. Whole decimal numbers: an optional minus sign, then
// decimal digits, in the 32-bit signed range, and nothing else (no blanks, no
// plus sign, no other base). Hexadecimal digits, one at a time.
#pragma once

#include <string_view>

namespace hl {

// Sets `result` and returns true when `text` is such a number as a whole.
bool ParseWholeNumber(std::string_view text, int& result);

// The value of the hexadecimal digit `c` (either case), -1 when it is none.
int HexDigitValue(char c);

} // namespace hl
