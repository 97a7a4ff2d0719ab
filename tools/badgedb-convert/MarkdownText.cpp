// Plain one-line text from the bundle's markdown: links named, marks and bullets dropped.
#include "MarkdownText.h"

#include <vector>

namespace hl::convert {

namespace {

// The cast keeps bytes of 128 and more, parts of UTF-8 characters, from counting as blanks where
// char is signed.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Finds the link that starts at `open` (a "["): sets its label, its target
// and the position just after its ")". False when no link starts there.
bool LinkAt(std::string_view text, size_t open, MarkdownLink& link, size_t& end)
{
    // The first "]" ends the label, so a label can't hold one itself. In "[a](b)" with open at 0,
    // close is 2, targetEnd is 5 and end becomes 6.
    const size_t close = text.find(']', open + 1);
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != '(')
        return false;
    const size_t targetEnd = text.find(')', close + 2);
    if (targetEnd == std::string_view::npos)
        return false;
    const std::string_view label = text.substr(open + 1, close - open - 1);
    const std::string_view target = text.substr(close + 2, targetEnd - close - 2);
    // A line break in the label or a blank in the target makes this ordinary text. The outputs are
    // set only after this last check.
    if (label.find('\n') != std::string_view::npos || target.find_first_of(" \t\r\n") != std::string_view::npos)
        return false;
    link.label = std::string(label);
    link.target = std::string(target);
    end = targetEnd + 1;
    return true;
}

std::string ReplaceLinks(std::string_view text, const LinkNamer& namer,
                         const std::function<void(std::string_view)>& unresolved)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        MarkdownLink link;
        size_t end = 0;
        if (text[i] == '[' && LinkAt(text, i, link, end)) {
            std::optional<std::string> name;
            const size_t sep = link.target.find("://");
            if (sep != std::string::npos) {
                const std::string scheme = link.target.substr(0, sep);
                if (scheme != "http" && scheme != "https") {
                    name = namer ? namer(scheme, std::string_view(link.target).substr(sep + 3)) : std::nullopt;
                    if (!name && unresolved)
                        unresolved(link.target);
                }
            }
            out += name ? *name : link.label;
            // Scanning resumes after the link, so brackets inside an inserted name are not read as
            // another link.
            i = end;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Strips a list bullet ("* ", "- ", "+ ") from the start of a trimmed line.
std::string_view WithoutBullet(std::string_view line)
{
    // The blank after the mark is required, so a line that starts with "**bold**" or "-5" keeps
    // its first character.
    if (line.size() >= 2 && (line[0] == '*' || line[0] == '-' || line[0] == '+') && IsBlank(line[1]))
        line.remove_prefix(2);
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    return line;
}

} // namespace

std::vector<MarkdownLink> LinksIn(std::string_view markdown)
{
    std::vector<MarkdownLink> links;
    size_t i = 0;
    while (i < markdown.size()) {
        MarkdownLink link;
        size_t end = 0;
        // Uses the same test as ReplaceLinks, so both agree on what a link is.
        if (markdown[i] == '[' && LinkAt(markdown, i, link, end)) {
            links.push_back(std::move(link));
            i = end;
        } else {
            ++i;
        }
    }
    return links;
}

std::string PlainText(std::string_view markdown, const LinkNamer& namer,
                      const std::function<void(std::string_view)>& unresolved)
{
    // Links must go first: the emphasis pass below would strip a "__" inside a target and change
    // the key given to the namer.
    const std::string linked = ReplaceLinks(markdown, namer, unresolved);

    // Line by line: trim, drop bullets and empty lines, join with one blank.
    std::string joined;
    size_t start = 0;
    // With start equal to the size, the pass sees one empty line, which is dropped; stop + 1 then
    // ends the loop. The empty line between "\r" and "\n" is dropped likewise.
    while (start <= linked.size()) {
        size_t stop = linked.find_first_of("\r\n", start);
        if (stop == std::string::npos)
            stop = linked.size();
        std::string_view line(linked.data() + start, stop - start);
        while (!line.empty() && IsBlank(line.front()))
            line.remove_prefix(1);
        while (!line.empty() && IsBlank(line.back()))
            line.remove_suffix(1);
        line = WithoutBullet(line);
        if (!line.empty()) {
            if (!joined.empty())
                joined += ' ';
            joined += line;
        }
        start = stop + 1;
    }

    // Strong emphasis marks go; every run of blanks becomes one space.
    std::string out;
    out.reserve(joined.size());
    for (size_t i = 0; i < joined.size(); ++i) {
        // Only double marks go; a single "*" or "_" stays, also at the very end, where compare
        // sees one character.
        if (joined.compare(i, 2, "**") == 0 || joined.compare(i, 2, "__") == 0) {
            ++i;
            continue;
        }
        const char c = joined[i];
        if (IsBlank(c)) {
            // Looking at the output rather than the input merges blanks on both sides of a dropped
            // mark: "a ** b" gives "a b".
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    // A dropped mark at the end can leave a blank behind, as in "a **".
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace hl::convert
