#include "text/TextLines.h"

#include <cstring>

namespace hl {

namespace {

size_t FindByte(std::string_view text, size_t from, char byte)
{
    if (from >= text.size())
        return std::string_view::npos;
    const void* hit = std::memchr(text.data() + from, byte, text.size() - from);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - text.data()) : std::string_view::npos;
}

} // namespace

bool LineSplitter::Next(std::string_view& line)
{
    if (pos_ >= text_.size())
        return false;
    // The next CR and LF are each searched with memchr once and remembered
    // until the walk passes them, so each byte is scanned about twice.
    if (!scanned_ || (nextCr_ != std::string_view::npos && nextCr_ < pos_))
        nextCr_ = FindByte(text_, pos_, '\r');
    if (!scanned_ || (nextLf_ != std::string_view::npos && nextLf_ < pos_))
        nextLf_ = FindByte(text_, pos_, '\n');
    scanned_ = true;

    size_t end = nextCr_ < nextLf_ ? nextCr_ : nextLf_;
    if (end == std::string_view::npos) {
        line = text_.substr(pos_);
        pos_ = text_.size();
        return true;
    }
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
        ++pos_;
    return true;
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    LineSplitter splitter(text);
    std::string_view line;
    while (splitter.Next(line))
        lines.emplace_back(line);
    return lines;
}

std::string JoinWithCrLf(const std::vector<std::string>& lines)
{
    size_t size = 0;
    for (const auto& l : lines)
        size += l.size() + 2;
    std::string out;
    out.reserve(size);
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

std::string_view TrimBlanks(std::string_view text)
{
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32)
        --e;
    return text.substr(b, e - b);
}

} // namespace hl
