// A character's badge list: display names (or unknown badge keys) kept in
// ascending order by the user's locale collation with letter case ignored.
// Two entries are the same badge exactly when they are equal ignoring case
// (Unicode case folding of valid UTF-8; invalid bytes compare as themselves);
// adding such a duplicate changes nothing, so the first letter case stays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hl {

class BadgeList {
public:
    // Adds `entry` at its sorted place unless an entry equal to it ignoring
    // case is present. Returns whether it was added.
    bool Add(std::string_view entry);
    // Whether an entry equal to `entry` ignoring case is present.
    bool Contains(std::string_view entry) const;

    // Replaces the content by `entries` with the badge list rule: sorted, the
    // first of several case-blind duplicates kept. Costs O(n log n).
    void Assign(const std::vector<std::string>& entries);

    void Clear();
    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const std::vector<std::string>& Entries() const { return entries_; }

private:
    size_t LowerBound(const std::string& key) const;

    std::vector<std::string> entries_;
    std::vector<std::string> keys_;   // comparison key of each entry, same order
};

// The comparison key of a text: the collation key of its case-folded form,
// then the folded bytes. Keys compare as byte strings; equal keys mean equal
// ignoring case.
std::string BadgeCompareKey(std::string_view text);

// Case folding of valid UTF-8 sequences; bytes that are not valid UTF-8 are
// copied unchanged.
std::string FoldCase(std::string_view text);

// Chooses the collation locale (an ICU locale name such as "en" or "de");
// an empty name means the user's default locale.
void SetCollationLocale(const std::string& locale);

} // namespace hl
