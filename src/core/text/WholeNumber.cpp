#include "text/WholeNumber.h"

#include <charconv>

namespace hl {

bool ParseWholeNumber(std::string_view text, int& result)
{
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes an optional minus sign and decimal digits only.
    auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    if (text.empty() || error != std::errc() || stop != end)
        return false;
    result = value;
    return true;
}

} // namespace hl
