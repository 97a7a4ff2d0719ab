/*
 * Splits settings text into sections of entries, finds and changes entries, and joins everything
 * into text again. Sections and entries keep the order they were read in. Comments stand among the
 * keys as entries with isKey false, so a search for a key has to test that flag. Duplicate
 * sections and keys are kept and written back, though Find and Set reach only the first match.
 */
#include "settings/IniImage.h"

#include "text/TextLines.h"

namespace hl {

namespace {

// Works without the locale, so the bytes of a UTF-8 letter outside A to Z are compared as they
// are.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

IniImage IniImage::Parse(std::string_view content)
{
    IniImage image;
    if (content.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
        image.byteOrderMark_ = true;
        content.remove_prefix(ByteOrderMark.size());
    }
    LineSplitter lines(content);
    std::string_view raw;
    while (lines.Next(raw)) {
        std::string_view line = TrimBlanks(raw);
        if (line.empty())
            continue;
        // Only the line is trimmed, not the text within the brackets: "[ A ]" names the section "
        // A ", and "[]" one with an empty name.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            image.sections_.push_back({std::string(line.substr(1, line.size() - 2)), {}});
            continue;
        }
        // Even a "key=value" line lands here when no section has begun, so Find does not see it.
        if (image.sections_.empty()) {
            // Comments and anything else before the first section are kept
            // and written back first, as they stood.
            image.leadingLines_.emplace_back(line);
            continue;
        }
        IniEntry entry;
        // The first "=" divides the line, so "a=b=c" has the key "a" and the value "b=c".
        size_t equals = line.find('=');
        if (line.front() == ';' || equals == std::string_view::npos) {
            // A comment, or a line that names no key: kept in its place.
            entry.text = std::string(line);
        } else {
            entry.isKey = true;
            entry.key = std::string(TrimBlanks(line.substr(0, equals)));
            entry.value = std::string(TrimBlanks(line.substr(equals + 1)));
        }
        image.sections_.back().entries.push_back(std::move(entry));
    }
    return image;
}

std::string IniImage::Render() const
{
    std::string out;
    if (byteOrderMark_)
        out += ByteOrderMark;
    // A first line that begins with the mark's bytes without being a mark
    // (it stood after blanks) keeps a blank before them: at the very start
    // of the file they would be read as the mark, and the rest of the line
    // could read as a section.
    const bool firstLineLooksLikeMark = !byteOrderMark_ && !leadingLines_.empty()
                                        && std::string_view(leadingLines_.front()).starts_with(ByteOrderMark);
    if (firstLineLooksLikeMark)
        out += ' ';
    auto line = [&out](std::string_view text) {
        out += text;
        out += "\r\n";
    };
    for (const auto& text : leadingLines_)
        line(text);
    for (size_t s = 0; s < sections_.size(); ++s) {
        // Parse drops blank lines, so this separator does not pile up over repeated rewrites.
        if (s > 0)
            line("");
        line("[" + sections_[s].name + "]");
        for (const auto& entry : sections_[s].entries)
            line(entry.isKey ? entry.key + "=" + entry.value : entry.text);
    }
    return out;
}

const IniSection* IniImage::FindSection(std::string_view name) const
{
    for (const auto& section : sections_) {
        if (EqualsIgnoringAsciiCase(section.name, name))
            return &section;
    }
    return nullptr;
}

IniSection* IniImage::FindSection(std::string_view name)
{
    // Shares the const search; casting const away is allowed because this object is not const
    // here.
    return const_cast<IniSection*>(static_cast<const IniImage*>(this)->FindSection(name));
}

IniSection& IniImage::SectionToChange(std::string_view name)
{
    if (IniSection* found = FindSection(name))
        return *found;
    sections_.push_back({std::string(name), {}});
    // The reference points into the vector of sections, so it must not be used after another
    // section is appended or removed.
    return sections_.back();
}

void IniImage::RemoveEmptySection(std::string_view name)
{
    // Removes each empty section of that name, not just the first. One that holds only a comment
    // stays.
    std::erase_if(sections_, [&](const IniSection& section) {
        return section.entries.empty() && EqualsIgnoringAsciiCase(section.name, name);
    });
}

const std::string* IniImage::Find(std::string_view section, std::string_view key) const
{
    const IniSection* found = FindSection(section);
    if (!found)
        return nullptr;
    // Only the first section of that name is searched; a key that stands in a second one of the
    // same name is not found.
    for (const auto& entry : found->entries) {
        if (entry.isKey && EqualsIgnoringAsciiCase(entry.key, key))
            return &entry.value;
    }
    return nullptr;
}

// Adding an entry or a section can move the stored ones, so a pointer got earlier from Find must
// not be used after this call.
void IniImage::Set(std::string_view section, std::string_view key, std::string_view value)
{
    IniSection* target = FindSection(section);
    if (!target) {
        sections_.push_back({std::string(section), {}});
        target = &sections_.back();
    }
    for (auto& entry : target->entries) {
        if (entry.isKey && EqualsIgnoringAsciiCase(entry.key, key)) {
            entry.value = std::string(value);
            return;
        }
    }
    IniEntry entry;
    entry.isKey = true;
    entry.key = std::string(key);
    entry.value = std::string(value);
    target->entries.push_back(std::move(entry));
}

} // namespace hl
