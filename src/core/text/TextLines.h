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
    size_t nextCr_ = 0;   // position of the next CR at or after pos_, or npos
    size_t nextLf_ = 0;   // position of the next LF at or after pos_, or npos
    bool scanned_ = false;
};

std::vector<std::string> SplitLines(std::string_view text);

// Every line followed by CR LF.
std::string JoinWithCrLf(const std::vector<std::string>& lines);

// Removes every byte of value 0 to 32 from both ends.
std::string_view TrimBlanks(std::string_view text);

} // namespace hl
