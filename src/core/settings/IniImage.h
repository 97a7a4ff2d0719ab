// The settings file as text: its lines parsed into sections of entries, and
// the whole file written back from them. Other sections, comments, the letter
// case of keys and a UTF-8 byte-order mark survive a rewrite; blank lines and
// blanks around keys and values do not.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hl {

// One line inside a section (or before the first one): a key and its value,
// or a line kept as it stands (a comment, or a line without "=").
struct IniEntry {
    bool isKey = false;
    std::string key;     // when isKey
    std::string value;   // when isKey
    std::string text;    // when not isKey: the line, trimmed
};

struct IniSection {
    std::string name;
    std::vector<IniEntry> entries;
};

class IniImage {
public:
    // Builds the image of a file's bytes.
    static IniImage Parse(std::string_view content);

    // The file's bytes: lines before the first section, then each section
    // ("[name]" and its entries) with one empty line between two sections;
    // CR LF after every line; the byte-order mark first if one was read.
    std::string Render() const;

    // The value of `key` in `section`, or nullptr. Names and keys are compared
    // ignoring the case of A to Z; the first match wins.
    const std::string* Find(std::string_view section, std::string_view key) const;

    // Sets `key` in `section`: an existing key keeps its place and letter
    // case; a new key is appended to the section, which is appended to the
    // image when missing.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    // The section named `name` (letter case of A to Z ignored) for a change
    // of its entries; appended, empty, when missing.
    IniSection& SectionToChange(std::string_view name);
    // Drops the section named `name` when it holds no line.
    void RemoveEmptySection(std::string_view name);

    const std::vector<IniSection>& Sections() const { return sections_; }
    // The section named `name`, or nullptr.
    const IniSection* FindSection(std::string_view name) const;
    IniSection* FindSection(std::string_view name);
    const std::vector<std::string>& LeadingLines() const { return leadingLines_; }
    bool HasByteOrderMark() const { return byteOrderMark_; }

private:

    bool byteOrderMark_ = false;
    std::vector<std::string> leadingLines_;   // lines before the first section
    std::vector<IniSection> sections_;
};

// Whether two texts are equal ignoring the case of the letters A to Z.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace hl
