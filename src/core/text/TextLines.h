// Text as lines: splitting a file's bytes at CR LF, lone LF and lone CR, and
// joining lines with CR LF after every line, the last one included.
#pragma once

#include <cstdint>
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

// Marks where the lines of `size` bytes at `data` end: bit i % 64 of
// bits[i / 64] is set exactly when data[i] is a CR, or an LF that does not
// follow a CR in `data` (the LF of a CR LF is no line end of its own), for
// every i below `size`; the bits of the last word past `size` are clear.
// `bits` holds (size + 63) / 64 words. Uses the widest vector instructions
// the processor has.
void MarkLineEnds(const char* data, size_t size, std::uint64_t* bits);

// The same with the given instructions; false when this build or this
// processor lacks them.
enum class VectorInstructions { None, Sse2, Avx2 };
bool MarkLineEndsWith(VectorInstructions instructions, const char* data, size_t size, std::uint64_t* bits);

std::vector<std::string> SplitLines(std::string_view text);

// Every line followed by CR LF.
std::string JoinWithCrLf(const std::vector<std::string>& lines);

// Removes every byte of value 0 to 32 from both ends.
std::string_view TrimBlanks(std::string_view text);

} // namespace hl
