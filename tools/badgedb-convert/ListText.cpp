#include "ListText.h"

#include <set>

namespace hl::convert {

std::string JoinDistinct(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string out;
    std::set<std::string> seen;
    for (const auto& p : parts) {
        if (p.empty() || !seen.insert(p).second)
            continue;
        if (!out.empty())
            out += separator;
        out += p;
    }
    return out;
}

std::string JoinedAsList(const std::vector<std::string>& items)
{
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += i + 1 == items.size() ? " and " : ", ";
        out += items[i];
    }
    return out;
}

std::string Capitalised(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// The text with a full stop at its end unless it ends with a mark that closes a sentence.
std::string WithFinalStop(std::string text)
{
    if (!text.empty() && text.back() != '.' && text.back() != '!' && text.back() != '?')
        text += '.';
    return text;
}

} // namespace hl::convert
