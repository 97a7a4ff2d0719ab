// Text as lines: splitting a file's bytes at CR LF, lone LF and lone CR, and
// joining lines with CR LF after every line, the last one included.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

// The bytes some editors put before UTF-8 text.
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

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

// The lines of a chat log end at CR LF, lone LF and lone CR as any text's
// do, and at a NUL byte as well: what a crash leaves in a log (space the file
// system had allotted but the game never wrote) is never text, and the lines
// of the next game session follow it directly. A run of NULs thus ends a line
// and leaves empty lines, which are nothing to the import.

// The first CR, LF or NUL in [begin, end), or `end` when there is none.
const char* FindChatLineBreak(const char* begin, const char* end);

// Marks where the lines of a chat log of `size` bytes at `data` end: bit
// i % 64 of bits[i / 64] is set exactly when data[i] is a CR, a NUL, or an LF
// that does not follow a CR in `data` (the LF of a CR LF is no line end of
// its own), for every i below `size`; the bits of the last word past `size`
// are clear. `bits` holds (size + 63) / 64 words. Uses the widest vector
// instructions the processor has.
void MarkChatLineEnds(const char* data, size_t size, std::uint64_t* bits);

// The same with the given instructions; false when this build or this
// processor lacks them.
enum class VectorInstructions { None, Sse2, Avx2 };
bool MarkChatLineEndsWith(VectorInstructions instructions, const char* data, size_t size, std::uint64_t* bits);

// The lines of a chat log's bytes, as the chat log reader gives them.
std::vector<std::string> SplitChatLines(std::string_view text);

std::vector<std::string> SplitLines(std::string_view text);

// Every line followed by CR LF.
std::string JoinWithCrLf(const std::vector<std::string>& lines);
// The parts with `separator` between each two ("a, b, c" for ", ").
std::string JoinWith(const std::vector<std::string>& parts, std::string_view separator);

// Removes every byte of value 0 to 32 from both ends.
std::string_view TrimBlanks(std::string_view text);

} // namespace hl
