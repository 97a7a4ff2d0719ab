/*
 * Reads whole decimal numbers and single hexadecimal digits strictly, reporting anything else by
 * the return value, not by an exception.
 */
#include "text/WholeNumber.h"

#include <charconv>

namespace hl {

bool ParseWholeNumber(std::string_view text, int& result)
{
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes an optional minus sign and decimal digits only.
    auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    // "12a" stops before the end, and 2147483648 is out of range; `result` then keeps its old
    // value.
    if (text.empty() || error != std::errc() || stop != end)
        return false;
    result = value;
    return true;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace hl
