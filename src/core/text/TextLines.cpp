/*
 * Finds where lines end in raw bytes, and turns text into lines and back. For chat logs,
 * MarkChatLineEnds fills a bit map: a marking function picked for the processor does the whole
 * 64-byte words, and a plain loop does the rest. The SSE2, AVX2 and plain versions must give the
 * same bits, so each carries from word to word whether the last byte was a CR. Splitting takes
 * another path: LineSplitter finds each break with FindLineBreak, SplitLines copies its lines out,
 * and SplitChatLines first cuts the text at NUL bytes.
 */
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

// The line ends among the `size` (at most 64) bytes at `p`, one bit a byte;
// `cr` tells whether the byte before `p` is a CR (then an LF at `p` ends no
// line of its own).
std::uint64_t LineEndBitsOf(const char* p, size_t size, bool cr)
{
    std::uint64_t bits = 0;
    for (size_t i = 0; i < size; ++i) {
        if (p[i] == '\r' || p[i] == '\0' || (p[i] == '\n' && !cr))
            bits |= std::uint64_t(1) << i;
        // Updated after the test, which needs the byte before: in CR LF LF the first LF gets no
        // bit, the second does.
        cr = p[i] == '\r';
    }
    return bits;
}

// The line ends of one word from the masks of its CRs, LFs and NULs; `cr`
// carries whether the word before ended with a CR.
inline std::uint64_t LineEndBits(std::uint64_t crs, std::uint64_t lfs, std::uint64_t nuls, std::uint64_t& cr)
{
    // Shifting the CRs up by one puts each on the byte after it, where an LF must not count. With
    // a CR at byte 3 and an LF at byte 4, crs is 0x8 and lfs 0x10; the shifted 0x10 cancels the LF
    // and 0x8 remains.
    const std::uint64_t ends = crs | nuls | (lfs & ~((crs << 1) | cr));
    // The shift above loses a CR at byte 63, so it is handed to the next word as bit 0.
    cr = crs >> 63;
    return ends;
}

#if HL_LINE_BREAKS_SSE2
void MarkLineEndsSse2(const char* p, size_t words, std::uint64_t* bits)
{
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    std::uint64_t carry = 0;
    for (size_t w = 0; w < words; ++w, p += 64) {
        std::uint64_t crs = 0, lfs = 0, nuls = 0;
        for (int part = 0; part < 4; ++part) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
            // Each part yields 16 bits; part 3 is shifted by 48 and fills bits 48 to 63, so bit i
            // stands for byte i.
            crs |= std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))) << (16 * part);
            lfs |= std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) << (16 * part);
            nuls |= std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, nul)))) << (16 * part);
        }
        bits[w] = LineEndBits(crs, lfs, nuls, carry);
    }
}
#endif

#if HL_LINE_BREAKS_AVX2
// Only this function is compiled for AVX2. A processor without it would fault here, so MarkWordsOf
// hands it out only after asking the processor.
__attribute__((target("avx2"))) void MarkLineEndsAvx2(const char* p, size_t words, std::uint64_t* bits)
{
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i nul = _mm256_setzero_si256();
    std::uint64_t carry = 0;
    for (size_t w = 0; w < words; ++w, p += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        // The mask is a signed int whose top bit stands for byte 31. Without the cast to 32
        // unsigned bits, sign extension would set the upper half of the word as well.
        const std::uint64_t crs = std::uint64_t(static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, cr))))
                                  | std::uint64_t(static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, cr))))
                                        << 32;
        const std::uint64_t lfs = std::uint64_t(static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, lf))))
                                  | std::uint64_t(static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, lf))))
                                        << 32;
        const std::uint64_t nuls =
            std::uint64_t(static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, nul))))
            | std::uint64_t(static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, nul)))) << 32;
        bits[w] = LineEndBits(crs, lfs, nuls, carry);
    }
}
#endif

void MarkLineEndsPlain(const char* p, size_t words, std::uint64_t* bits)
{
    bool cr = false;
    for (size_t w = 0; w < words; ++w, p += 64) {
        bits[w] = LineEndBitsOf(p, 64, cr);
        cr = p[63] == '\r';
    }
}

using MarkWords = void (*)(const char*, size_t, std::uint64_t*);

// Null means that this build or this processor lacks the instructions; the plain version is there
// in every build.
MarkWords MarkWordsOf(VectorInstructions instructions)
{
    switch (instructions) {
    case VectorInstructions::None:
        return MarkLineEndsPlain;
    case VectorInstructions::Sse2:
#if HL_LINE_BREAKS_SSE2
        return MarkLineEndsSse2;
#else
        return nullptr;
#endif
    case VectorInstructions::Avx2:
#if HL_LINE_BREAKS_AVX2
        if (__builtin_cpu_supports("avx2"))
            return MarkLineEndsAvx2;
#endif
        return nullptr;
    }
    return nullptr;
}

MarkWords ChooseMarkWords()
{
    // Widest first, since the first one available is taken.
    for (auto instructions : {VectorInstructions::Avx2, VectorInstructions::Sse2})
        if (MarkWords mark = MarkWordsOf(instructions))
            return mark;
    return MarkLineEndsPlain;
}

void MarkWith(MarkWords markWords, const char* data, size_t size, std::uint64_t* bits)
{
    const size_t whole = size / 64;
    markWords(data, whole, bits);
    // The tail is read byte by byte, so nothing past the data is touched and the unused high bits
    // stay clear. For 130 bytes, two words are whole, the tail is bytes 128 and 129, and byte 127
    // tells whether an LF at 128 belongs to a CR. A size divisible by 64 has no tail, and no
    // further word is written.
    if (size % 64 != 0)
        bits[whole] = LineEndBitsOf(data + whole * 64, size % 64, whole > 0 && data[whole * 64 - 1] == '\r');
}

} // namespace

void MarkChatLineEnds(const char* data, size_t size, std::uint64_t* bits)
{
    // The processor is asked once, on the first call; later calls reuse the choice.
    static const MarkWords markWords = ChooseMarkWords();
    MarkWith(markWords, data, size, bits);
}

bool MarkChatLineEndsWith(VectorInstructions instructions, const char* data, size_t size, std::uint64_t* bits)
{
    MarkWords markWords = MarkWordsOf(instructions);
    // Nothing has been written to `bits` at this point.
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
        // Bit 0 is the byte at p, so the lowest set bit is the first break: a mask of 0x50 gives p
        // + 4. A zero mask must not get here, as it would count 32.
        if (mask != 0)
            return p + std::countr_zero(mask);
        p += 32;
    }
#endif
    // The vector loop leaves at most 31 bytes, too few for another full load; without SSE2 this
    // loop does the whole range.
    while (p < end && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

const char* FindChatLineBreak(const char* p, const char* end)
{
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(a, cr), _mm_cmpeq_epi8(a, lf)), _mm_cmpeq_epi8(a, nul))));
        if (mask != 0)
            return p + std::countr_zero(mask);
        p += 16;
    }
#endif
    // At most 15 bytes are left after the vector loop.
    while (p < end && *p != '\r' && *p != '\n' && *p != '\0')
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
    // The view points into the splitter's text, so it is good only as long as those bytes live.
    line = std::string_view(begin, static_cast<size_t>(brk - begin));
    if (brk == stop) {
        pos_ = text_.size();
        return true;
    }
    pos_ = static_cast<size_t>(brk - text_.data()) + 1;
    // A CR LF is stepped over as one break: in "a\r\nb" the CR is at 1, pos_ becomes 2, finds the
    // LF and moves to 3. The size check keeps a CR at the very end from reading past the text.
    if (*brk == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
        ++pos_;
    return true;
}

std::vector<std::string> SplitChatLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    while (true) {
        const size_t nul = text.find('\0', from);
        const std::string_view piece = text.substr(from, nul == std::string_view::npos ? text.npos : nul - from);
        for (auto& line : SplitLines(piece))
            lines.push_back(std::move(line));
        if (nul == std::string_view::npos)
            return lines;
        // The zero byte ends the piece's last line, or an empty one when
        // the piece is empty or ended in a line break.
        if (piece.empty() || piece.back() == '\r' || piece.back() == '\n')
            lines.emplace_back();
        // When the NUL was the last byte, `from` equals the size; the next piece is then empty and
        // adds no line. "a\0\0b" gives "a", "" and "b".
        from = nul + 1;
    }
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

std::string JoinWith(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += separator;
        out += parts[i];
    }
    return out;
}

std::string JoinWithCrLf(const std::vector<std::string>& lines)
{
    // Adding up the sizes first lets the result be built in one allocation.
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
    // Compared as unsigned, since bytes of 128 and up (UTF-8 letters) would be negative in a
    // signed char and be trimmed as blanks. Text of blanks alone ends with b equal to e, an empty
    // view.
    while (b < e && static_cast<unsigned char>(text[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32)
        --e;
    return text.substr(b, e - b);
}

} // namespace hl
