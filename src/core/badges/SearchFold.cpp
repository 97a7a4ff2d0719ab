/*
 * Brings text into a form in which letter case and accents no longer matter, so that a search is a
 * plain substring test. SearchFold walks the UTF-8 text one code point at a time and AppendFolded
 * adds the form of each to the result. FoldedContains compares bytes, so both of its arguments
 * must have been folded.
 */
#include "badges/SearchFold.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace hl {

namespace {

// Appends the search form of one code point: its canonical decomposition
// without the combining marks, case folded.
void AppendFolded(UChar32 c, const icu::Normalizer2* nfd, std::string& out)
{
    // ASCII has no accents to strip, so lowering the letter is enough and ICU is not needed.
    if (c < 0x80) {
        out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
        return;
    }
    icu::UnicodeString decomposed;
    // getDecomposition returns false for a code point without a decomposition, which then stands
    // for itself.
    if (nfd == nullptr || !nfd->getDecomposition(c, decomposed))
        decomposed = icu::UnicodeString(c);
    icu::UnicodeString kept;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 part = decomposed.char32At(i);
        // A code point above U+FFFF takes two UTF-16 units, so the step is 1 or 2.
        i += U16_LENGTH(part);
        // "É" decomposes to "E" and U+0301; the mark is dropped here and folding leaves "e". Text
        // that is already decomposed ends the same, since a lone mark adds nothing.
        if (u_charType(part) != U_NON_SPACING_MARK)
            kept.append(part);
    }
    // Full case folding: "ß" is "ss".
    kept.foldCase(U_FOLD_CASE_DEFAULT);
    kept.toUTF8String(out);
}

} // namespace

std::string SearchFold(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    // Without the normalizer the search still ignores case, but precomposed accented letters keep
    // their accents.
    if (U_FAILURE(status))
        nfd = nullptr;
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT gives a negative value for malformed UTF-8 and still moves i forward. Those
        // bytes are copied unchanged, so they can match only themselves.
        if (c < 0) {
            out.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
            continue;
        }
        AppendFolded(c, nfd, out);
    }
    return out;
}

bool FoldedContains(std::string_view folded, std::string_view needle)
{
    return needle.empty() || folded.find(needle) != std::string_view::npos;
}

} // namespace hl
