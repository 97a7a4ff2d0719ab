#include "text/TextLines.h"

#include <bit>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace hl {


const char* FindLineBreak(const char* p, const char* end)
{
#if defined(__SSE2__) || defined(_M_X64)
    // Sixteen bytes at a time: chat lines are short, so a call per byte
    // kind (two memchr calls a line) would cost more than the scan itself.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 32) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        unsigned mask = static_cast<unsigned>(
                            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(a, cr), _mm_cmpeq_epi8(a, lf))))
                        | (static_cast<unsigned>(
                               _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(b, cr), _mm_cmpeq_epi8(b, lf))))
                           << 16);
        if (mask != 0)
            return p + std::countr_zero(mask);
        p += 32;
    }
#endif
    while (p < end && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

bool LineSplitter::Next(std::string_view& line)
{
    if (pos_ >= text_.size())
        return false;
    const char* begin = text_.data() + pos_;
    const char* stop = text_.data() + text_.size();
    const char* brk = FindLineBreak(begin, stop);
    line = std::string_view(begin, static_cast<size_t>(brk - begin));
    if (brk == stop) {
        pos_ = text_.size();
        return true;
    }
    pos_ = static_cast<size_t>(brk - text_.data()) + 1;
    if (*brk == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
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
