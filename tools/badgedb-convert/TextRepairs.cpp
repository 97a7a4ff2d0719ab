// Printed objects replaced or dropped, doubled small words written once.
#include "TextRepairs.h"

#include <array>
#include <vector>

namespace hl::convert {

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Bytes of value 128 or more belong to letters of other scripts: they are
// part of a word, so that no word is cut in the middle of a character.
bool IsWordByte(char c) { return IsAsciiLetter(c) || static_cast<unsigned char>(c) >= 128; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

std::string Lowered(std::string_view word)
{
    std::string out(word);
    for (char& c : out)
        c = Lower(c);
    return out;
}

// The printed object that starts at or after `from`: its start, and in
// `end` the position just after its "]". npos when there is none.
size_t FindPrintedObject(std::string_view text, size_t from, size_t& end)
{
    static constexpr std::string_view Opening = "[object ";
    for (size_t at = text.find(Opening, from); at != std::string_view::npos; at = text.find(Opening, at + 1)) {
        size_t i = at + Opening.size();
        while (i < text.size() && IsAsciiLetter(text[i]))
            ++i;
        if (i > at + Opening.size() && i < text.size() && text[i] == ']') {
            end = i + 1;
            return at;
        }
    }
    return std::string_view::npos;
}

// The length of a possessive "'s" (or "’s") at `at`, 0 when there is none.
size_t PossessiveAt(std::string_view text, size_t at)
{
    for (std::string_view mark : {std::string_view("'s"), std::string_view("\xE2\x80\x99s")})
        if (text.substr(at, mark.size()) == mark && (at + mark.size() == text.size() || !IsWordByte(text[at + mark.size()])))
            return mark.size();
    return 0;
}

// The last word of `text`, lowered.
std::string LastWord(std::string_view text)
{
    size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    size_t start = end;
    while (start > 0 && IsWordByte(text[start - 1]))
        --start;
    return Lowered(text.substr(start, end - start));
}

bool EndsSentenceOrNothing(std::string_view text)
{
    size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    return end == 0 || text[end - 1] == '.' || text[end - 1] == '!' || text[end - 1] == '?';
}

// One blank for every run of blanks, none before a punctuation mark that
// closes a phrase, none at either end.
std::string ClosedUp(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (IsBlank(c)) {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
            continue;
        }
        if ((c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?') && !out.empty() && out.back() == ' ')
            out.pop_back();
        out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

bool IsSmallWord(const std::string& lowered)
{
    static const std::array<std::string_view, 15> words = {"the", "a",   "an",   "in",   "on",   "of",  "to",  "at",
                                                          "by",  "for", "from", "with", "and", "was", "were"};
    for (std::string_view w : words)
        if (lowered == w)
            return true;
    return false;
}

} // namespace

bool HoldsPrintedObject(std::string_view text)
{
    size_t end = 0;
    return FindPrintedObject(text, 0, end) != std::string_view::npos;
}

std::string ReplacePrintedObjects(std::string_view text, const std::optional<std::string>& name)
{
    std::string out;
    bool dropped = false;
    size_t i = 0;
    while (true) {
        size_t end = 0;
        const size_t at = FindPrintedObject(text, i, end);
        if (at == std::string_view::npos) {
            out += text.substr(i);
            break;
        }
        out += text.substr(i, at - i);
        i = end;
        if (name) {
            out += *name;
            continue;
        }
        dropped = true;
        // "X's Strike Force" without X is "the Strike Force".
        if (const size_t possessive = PossessiveAt(text, end)) {
            i += possessive;
            const std::string before = LastWord(out);
            if (before != "the" && before != "a" && before != "an") {
                if (!out.empty() && !IsBlank(out.back()))
                    out += ' ';
                out += EndsSentenceOrNothing(out) ? "The" : "the";
            }
        }
    }
    return dropped ? ClosedUp(out) : out;
}

std::string MendDoubledWords(std::string_view text)
{
    // The text as alternating pieces: words and what stands between them.
    struct Piece {
        std::string text;
        bool word;
    };
    std::vector<Piece> pieces;
    size_t i = 0;
    while (i < text.size()) {
        const bool word = IsWordByte(text[i]);
        size_t end = i;
        while (end < text.size() && IsWordByte(text[end]) == word)
            ++end;
        const std::string piece(text.substr(i, end - i));
        i = end;
        // A word after blanks only, after the same small word: one of them goes.
        const size_t n = pieces.size();
        if (word && n >= 2 && pieces[n - 2].word && !pieces[n - 1].text.empty()) {
            bool blanksOnly = true;
            for (char c : pieces[n - 1].text)
                blanksOnly &= IsBlank(c);
            const std::string lowered = Lowered(piece);
            if (blanksOnly && Lowered(pieces[n - 2].text) == lowered && IsSmallWord(lowered)) {
                const std::string& first = pieces[n - 2].text;
                const bool keepFirst = IsUpper(first.front()) && !IsUpper(piece.front());
                if (!keepFirst)
                    pieces[n - 2].text = piece;
                pieces.pop_back();
                continue;
            }
        }
        pieces.push_back({piece, word});
    }
    std::string out;
    out.reserve(text.size());
    for (const auto& p : pieces)
        out += p.text;
    return out;
}

} // namespace hl::convert
