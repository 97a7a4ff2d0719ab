/*
 * Keeps badge names sorted and free of case-blind duplicates by comparing byte keys computed once
 * per entry. A text is case-folded, turned into an ICU sort key and followed by its folded bytes;
 * single additions and lookups search these keys by halving, while a bulk load sorts by them.
 * Entries and keys are parallel vectors, so a change to one must be made at the same index in the
 * other. The collator behind the keys is shared by the whole process.
 */
#include "text/BadgeList.h"

#include "host/EngineError.h"

#include <unicode/ucol.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>
#include <numeric>

namespace hl {

namespace {

struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};

// Holds the process's one collator. It is returned by reference so that Collator can fill it on
// first use and SetCollationLocale can replace it, which closes the former one.
std::unique_ptr<UCollator, CollatorCloser>& CollatorSlot()
{
    static std::unique_ptr<UCollator, CollatorCloser> slot;
    return slot;
}

// The slot is filled only after a successful open, so a throw leaves it empty and the next call
// tries again. The status is reset before the second attempt because ICU functions return at once
// when handed a failure code.
UCollator* Collator()
{
    auto& slot = CollatorSlot();
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open("", &status);
        if (U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            c = ucol_open("root", &status);
        }
        if (U_FAILURE(status))
            throw EngineError(std::string("Unable to create the collator: ") + u_errorName(status));
        slot.reset(c);
    }
    return slot.get();
}

// Folds one run of valid UTF-8 with full Unicode case folding.
void FoldValidRun(std::string_view run, std::string& out)
{
    bool ascii = std::all_of(run.begin(), run.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Pure ASCII skips the conversions to UTF-16 and back; the result is the same, as default case
    // folding changes only A to Z in that range.
    if (ascii) {
        for (char c : run)
            out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    // One unit per byte is enough: sequences of one to three bytes give one UTF-16 unit, those of
    // four bytes give two.
    std::u16string utf16(run.size(), u'\0');
    int32_t len16 = 0;
    u_strFromUTF8(reinterpret_cast<UChar*>(utf16.data()), static_cast<int32_t>(utf16.size()), &len16, run.data(),
                  static_cast<int32_t>(run.size()), &status);
    // Here and after the later steps, a failure appends the run as it was, so text is left
    // unfolded but not lost.
    if (U_FAILURE(status)) {
        out.append(run);
        return;
    }
    // Folding can lengthen a text ("ß" becomes "ss"), by at most three units for one; the extra
    // unit leaves room for a terminator.
    std::u16string folded(static_cast<size_t>(len16) * 3 + 1, u'\0');
    status = U_ZERO_ERROR;
    int32_t lenFolded = u_strFoldCase(reinterpret_cast<UChar*>(folded.data()), static_cast<int32_t>(folded.size()),
                                      reinterpret_cast<const UChar*>(utf16.data()), len16, U_FOLD_CASE_DEFAULT,
                                      &status);
    if (U_FAILURE(status)) {
        out.append(run);
        return;
    }
    // A UTF-16 unit takes at most three bytes in UTF-8; a surrogate pair takes four for its two
    // units.
    std::string utf8(static_cast<size_t>(lenFolded) * 3 + 1, '\0');
    int32_t len8 = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &len8, reinterpret_cast<const UChar*>(folded.data()),
                lenFolded, &status);
    if (U_FAILURE(status)) {
        out.append(run);
        return;
    }
    out.append(utf8.data(), static_cast<size_t>(len8));
}

} // namespace

std::string FoldCase(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    int32_t runStart = 0;
    int32_t i = 0;
    while (i < length) {
        int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        // An invalid sequence ends the current run. For "AB", the byte FF, then "CD": "AB" is
        // folded, FF is copied as it is, the next run starts at index 3, and "CD" is folded after
        // the loop, giving "ab", FF, "cd".
        if (c < 0) {
            FoldValidRun(text.substr(static_cast<size_t>(runStart), static_cast<size_t>(start - runStart)), out);
            out.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
            runStart = i;
        }
    }
    FoldValidRun(text.substr(static_cast<size_t>(runStart)), out);
    return out;
}

std::string BadgeCompareKey(std::string_view text)
{
    std::string folded = FoldCase(text);

    UErrorCode status = U_ZERO_ERROR;
    std::u16string utf16(folded.size() + 1, u'\0');
    int32_t len16 = 0;
    // Invalid bytes collate as U+FFFD; texts that differ only in such bytes are still told apart
    // by the folded bytes added at the end.
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(utf16.data()), static_cast<int32_t>(utf16.size()), &len16,
                         folded.data(), static_cast<int32_t>(folded.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        len16 = 0;

    UCollator* collator = Collator();
    std::string key(static_cast<size_t>(len16) * 4 + 16, '\0');
    int32_t needed = ucol_getSortKey(collator, reinterpret_cast<const UChar*>(utf16.data()), len16,
                                     reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    // ucol_getSortKey returns the full length needed even when the buffer is too small, so a
    // second call with that size gets the whole key.
    if (needed > static_cast<int32_t>(key.size())) {
        key.assign(static_cast<size_t>(needed), '\0');
        needed = ucol_getSortKey(collator, reinterpret_cast<const UChar*>(utf16.data()), len16,
                                 reinterpret_cast<uint8_t*>(key.data()), needed);
    }
    // The sort key ends with its own zero byte and holds no other; the folded
    // bytes follow it and break ties between texts that collate alike.
    key.resize(needed > 0 ? static_cast<size_t>(needed) : 0);
    // Ensures the separator even when no sort key came back. Being the lowest byte, it puts a sort
    // key that is the beginning of a longer one first, whatever folded bytes follow.
    if (key.empty() || key.back() != '\0')
        key.push_back('\0');
    key += folded;
    return key;
}

// Opens the new collator before giving up the old one, so a failure changes nothing. Keys already
// held by lists are not recomputed and do not compare properly with new ones, so choose the locale
// before filling any list.
void SetCollationLocale(const std::string& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* c = ucol_open(locale.c_str(), &status);
    if (U_FAILURE(status))
        throw EngineError("Unknown collation locale \"" + locale + "\"");
    CollatorSlot().reset(c);
}

// Gives the first position whose key is not less than `key`, which is the list's size when all are
// less; callers must test for that before reading the position.
size_t BadgeList::LowerBound(const std::string& key) const
{
    return static_cast<size_t>(std::lower_bound(keys_.begin(), keys_.end(), key) - keys_.begin());
}

// With "Alpha" and "Gamma" held, "beta" goes in at index 1, while "GAMMA" finds an equal key and
// is refused. Each insertion shifts the entries after it, so Assign suits bulk loading better.
bool BadgeList::Add(std::string_view entry)
{
    std::string key = BadgeCompareKey(entry);
    size_t at = LowerBound(key);
    if (at < keys_.size() && keys_[at] == key)
        return false;
    keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(at), std::move(key));
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), std::string(entry));
    return true;
}

bool BadgeList::Contains(std::string_view entry) const
{
    std::string key = BadgeCompareKey(entry);
    size_t at = LowerBound(key);
    return at < keys_.size() && keys_[at] == key;
}

// Sorts indices rather than the texts: {"b", "A", "B"} gives the order 1, 0, 2, and "B" is dropped
// because its key equals that of "b" just before it. The keys are built before the old content is
// cleared, so an error from the collator leaves the list as it was. `entries` must not be this
// list's own Entries(), which is cleared before being copied from.
void BadgeList::Assign(const std::vector<std::string>& entries)
{
    std::vector<std::string> keys;
    keys.reserve(entries.size());
    for (const auto& e : entries)
        keys.push_back(BadgeCompareKey(e));
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so that of several duplicates the one met first stays.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });

    entries_.clear();
    keys_.clear();
    entries_.reserve(order.size());
    keys_.reserve(order.size());
    for (size_t i : order) {
        if (!keys_.empty() && keys_.back() == keys[i])
            continue;
        entries_.push_back(entries[i]);
        keys_.push_back(std::move(keys[i]));
    }
}

void BadgeList::Clear()
{
    entries_.clear();
    keys_.clear();
}

} // namespace hl
