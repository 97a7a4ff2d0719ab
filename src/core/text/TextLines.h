// Text as lines: splitting a file's bytes at CR LF, lone LF and lone CR, and
// joining lines with CR LF after every line, the last one included.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hl {

// Walks the lines of a text without copying them. A line break at the very
// end adds no empty line; an empty text has no lines.
class LineSplitter {
public:
    explicit LineSplitter(std::string_view text) : text_(text) {}

    // Sets `line` to the next line and returns true, or returns false at the end.
    bool Next(std::string_view& line);

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// The first CR or LF in [begin, end), or `end` when there is none.
const char* FindLineBreak(const char* begin, const char* end);

std::vector<std::string> SplitLines(std::string_view text);

// Every line followed by CR LF.
std::string JoinWithCrLf(const std::vector<std::string>& lines);

// Removes every byte of value 0 to 32 from both ends.
std::string_view TrimBlanks(std::string_view text);

} // namespace hl
