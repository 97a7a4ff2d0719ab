#include "text/TextLines.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define HL_LINE_BREAKS_SSE2 1
#endif
#if HL_LINE_BREAKS_SSE2 && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define HL_LINE_BREAKS_AVX2 1
#endif

namespace hl {

namespace {

// One bit a byte, for the CRs and LFs of the `size` (below 64) bytes at `p`.
std::uint64_t LineBreakBitsOfTail(const char* p, size_t size)
{
    std::uint64_t bits = 0;
    for (size_t i = 0; i < size; ++i)
        if (p[i] == '\r' || p[i] == '\n')
            bits |= std::uint64_t(1) << i;
    return bits;
}

#if HL_LINE_BREAKS_SSE2
void MarkLineBreaksSse2(const char* p, size_t words, std::uint64_t* bits)
{
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    auto mask16 = [&](const char* at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return static_cast<std::uint64_t>(
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)))));
    };
    for (size_t w = 0; w < words; ++w, p += 64)
        bits[w] = mask16(p) | mask16(p + 16) << 16 | mask16(p + 32) << 32 | mask16(p + 48) << 48;
}
#endif

#if HL_LINE_BREAKS_AVX2
__attribute__((target("avx2"))) void MarkLineBreaksAvx2(const char* p, size_t words, std::uint64_t* bits)
{
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    for (size_t w = 0; w < words; ++w, p += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        const auto low = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(a, cr), _mm256_cmpeq_epi8(a, lf))));
        const auto high = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(b, cr), _mm256_cmpeq_epi8(b, lf))));
        bits[w] = std::uint64_t(low) | std::uint64_t(high) << 32;
    }
}
#endif

void MarkLineBreaksPlain(const char* p, size_t words, std::uint64_t* bits)
{
    for (size_t w = 0; w < words; ++w, p += 64)
        bits[w] = LineBreakBitsOfTail(p, 64);
}

using MarkWords = void (*)(const char*, size_t, std::uint64_t*);

MarkWords MarkWordsOf(VectorInstructions instructions)
{
    switch (instructions) {
    case VectorInstructions::None:
        return MarkLineBreaksPlain;
    case VectorInstructions::Sse2:
#if HL_LINE_BREAKS_SSE2
        return MarkLineBreaksSse2;
#else
        return nullptr;
#endif
    case VectorInstructions::Avx2:
#if HL_LINE_BREAKS_AVX2
        if (__builtin_cpu_supports("avx2"))
            return MarkLineBreaksAvx2;
#endif
        return nullptr;
    }
    return nullptr;
}

MarkWords ChooseMarkWords()
{
    for (auto instructions : {VectorInstructions::Avx2, VectorInstructions::Sse2})
        if (MarkWords mark = MarkWordsOf(instructions))
            return mark;
    return MarkLineBreaksPlain;
}

void MarkWith(MarkWords markWords, const char* data, size_t size, std::uint64_t* bits)
{
    const size_t whole = size / 64;
    markWords(data, whole, bits);
    if (size % 64 != 0)
        bits[whole] = LineBreakBitsOfTail(data + whole * 64, size % 64);
}

} // namespace

void MarkLineBreaks(const char* data, size_t size, std::uint64_t* bits)
{
    static const MarkWords markWords = ChooseMarkWords();
    MarkWith(markWords, data, size, bits);
}

bool MarkLineBreaksWith(VectorInstructions instructions, const char* data, size_t size, std::uint64_t* bits)
{
    MarkWords markWords = MarkWordsOf(instructions);
    if (!markWords)
        return false;
    MarkWith(markWords, data, size, bits);
    return true;
}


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
