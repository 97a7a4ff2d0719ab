/*
 * Converts text between codings: base64, UTF-8, Windows-1252, URL escapes and archetype keys. The
 * functions share no state: each walks its input once from the front and builds a new string.
 * Decoders that can meet unusable input return nothing rather than a partial result, while the URL
 * and key functions copy what they do not recognise. UTF-8 validation and the way back to
 * Windows-1252 both step through the text with one strict code point reader, so they agree on what
 * valid UTF-8 is.
 */
#include "tracker/TrackerText.h"

#include "text/WholeNumber.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace hl {

namespace {

// A character's index here is its 6-bit value, so the order must match the ranges in Base64Value.
constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for anything outside the alphabet, "=" included, so padding in the middle of a text
// makes the decoding fail.
int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::optional<std::string> DecodeBase64(std::string_view text)
{
    while (!text.empty() && text.back() == '=')
        text.remove_suffix(1);
    // Four characters carry three bytes; a single one left over has only 6 bits, too few for a
    // byte.
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    unsigned bits = 0;
    int held = 0;
    for (char c : text) {
        const int value = Base64Value(c);
        if (value < 0)
            return std::nullopt;
        // Bits already written out stay in the upper part and are shifted off the top, which is
        // harmless for an unsigned value; the mask below hides them.
        bits = (bits << 6) | static_cast<unsigned>(value);
        held += 6;
        // At most 6 bits wait between characters, so one character completes at most one byte. For
        // "TWE=", 19 and 22 give 12 bits: 77 ("M") goes out and 4 bits stay; 4 then completes 97
        // ("a").
        if (held >= 8) {
            held -= 8;
            out += static_cast<char>((bits >> held) & 0xFF);
        }
    }
    return out;
}

std::string EncodeBase64(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Adding to i rather than subtracting from the size keeps the test right for inputs under
    // three bytes, where the unsigned size would wrap.
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts to unsigned char keep bytes above 0x7F from being sign-extended over their
        // neighbours.
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8)
                           | static_cast<unsigned char>(bytes[i + 2]);
        out += Alphabet[(v >> 18) & 63];
        out += Alphabet[(v >> 12) & 63];
        out += Alphabet[(v >> 6) & 63];
        out += Alphabet[v & 63];
    }
    // One byte left fills two characters, the second padded with zero bits: "M" becomes "TQ==".
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += Alphabet[(v >> 18) & 63];
        out += Alphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += Alphabet[(v >> 18) & 63];
        out += Alphabet[(v >> 12) & 63];
        out += Alphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> CodePointsAsBytes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            // The lead bytes 0xC2 and 0xC3 cover exactly the code points 0x80 to 0xFF: C3 AB gives
            // 0xEB.
            ++i;
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size()
                   && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            out += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
            i += 2;
        } else {
            return std::nullopt;   // invalid UTF-8, an overlong form, or a code point above 255
        }
    }
    return out;
}

std::string DecodeUrlText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
        // Read only after a valid first digit, which also means that i + 2 is within the text.
        const int low = high >= 0 ? HexDigitValue(text[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string TrackerArchetypeKey(std::string_view archetype)
{
    constexpr std::string_view Prefix = "Class_";
    // The prefix is matched with its exact case and removed once.
    if (archetype.size() >= Prefix.size() && archetype.substr(0, Prefix.size()) == Prefix)
        archetype.remove_prefix(Prefix.size());
    std::string key;
    key.reserve(archetype.size());
    for (char c : archetype) {
        if (c == '_' || c == ' ')
            key += '-';
        else if (c >= 'A' && c <= 'Z')
            key += static_cast<char>(c - 'A' + 'a');
        else
            key += c;
    }
    return key;
}

namespace {

// The characters of Windows-1252 at 0x80..0x9F (the five free bytes as the
// control characters of their value).
constexpr char32_t High1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes at most three bytes, so `c` must not exceed 0xFFFF; the table's entries and single byte
// values stay below that. 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code point at `text[i]` and its length; length 0 for bytes that are
// no UTF-8.
std::pair<char32_t, size_t> CodePointAt(std::string_view text, size_t i)
{
    const auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    if (c < 0x80)
        return {c, 1};
    size_t length = 0;
    char32_t value = 0;
    // Starting at 0xC2 leaves out 0xC0 and 0xC1, which could only begin overlong forms, so
    // two-byte sequences need no later check.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        value = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        value = c & 0x07;
    } else {
        return {0, 0};
    }
    if (i + length > text.size())
        return {0, 0};
    for (size_t k = 1; k < length; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return {0, 0};
        value = (value << 6) | (b(i + k) & 0x3F);
    }
    // The lead byte alone does not settle these cases: E0 80 AF would give 0x2F, and F4 can lead
    // past 0x10FFFF.
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {0, 0};
    return {value, length};
}

} // namespace

bool IsValidUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const auto [c, length] = CodePointAt(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string Windows1252AsUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char byte : bytes) {
        const auto u = static_cast<unsigned char>(byte);
        // Outside 0x80 to 0x9F a Windows-1252 byte equals its code point.
        AppendUtf8(out, u >= 0x80 && u < 0xA0 ? High1252[u - 0x80] : char32_t(u));
    }
    return out;
}

std::optional<std::string> Utf8AsWindows1252(std::string_view text)
{
    std::string out;
    bool high = false;
    for (size_t i = 0; i < text.size();) {
        const auto [c, length] = CodePointAt(text, i);
        if (length == 0)
            return std::nullopt;
        i += length;
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        high = true;
        if (c >= 0xA0 && c <= 0xFF) {
            out += static_cast<char>(c);
            continue;
        }
        // The position in the table gives the byte back: 0x2019 is at index 18, so it becomes
        // 0x92. U+0080 is not in the table and makes the conversion fail.
        const char32_t* found = std::find(std::begin(High1252), std::end(High1252), c);
        if (found == std::end(High1252))
            return std::nullopt;
        out += static_cast<char>(0x80 + (found - std::begin(High1252)));
    }
    // Plain ASCII text, and empty text with it, ends here.
    if (!high)
        return std::nullopt;
    return out;
}

std::string ShownName(std::string_view name)
{
    constexpr size_t Most = 100;
    size_t characters = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80)
            continue;   // within a character
        // Tested where character 101 begins, so the cut never splits a character and a name of
        // exactly 100 stays whole.
        if (characters == Most)
            return std::string(name.substr(0, i)) + "\xE2\x80\xA6";
        ++characters;
    }
    return std::string(name);
}

} // namespace hl
