// Reads the lines of a text file in order through a buffer of half a
// megabyte that is reused, so a chat log of any size is imported with little
// memory at the speed the system delivers its bytes. Only the bytes present
// when the file was opened are read: lines the game appends meanwhile wait
// for the next import.
//
// A line longer than a limit (4 MB unless given) is not held: the reader
// passes over it and keeps only its length and its first and last bytes, so
// a file that is one huge line (a log damaged by a crash is often a run of
// zero bytes) is read in the same little memory.
#pragma once

#include "platform/InputFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

class FileLineReader {
public:
    static constexpr size_t DefaultLongLine = 4 * 1024 * 1024;
    // How many bytes of each end of a long line are kept.
    static constexpr size_t LongLineEdge = 64;

    // Throws EngineError "Unable to open file \"PATH\"" when the file cannot
    // be opened (or is no regular file). Lines of more than `longLine` bytes
    // (at least twice LongLineEdge, so that the two ends never overlap) are
    // long lines.
    explicit FileLineReader(const std::string& path, size_t longLine = DefaultLongLine);

    // Sets `line` to the next line (without its CR LF, LF or CR) and returns
    // true, or returns false after the last line. The view stays valid until
    // the next call. For a long line `line` is empty and LongLine() is true.
    // Throws the same error when reading fails.
    bool Next(std::string_view& line);

    // Whether the line that Next gave last is a long line; then its length
    // and its first and last LongLineEdge bytes (fewer when it is shorter).
    bool LongLine() const { return long_; }
    std::uint64_t LongLineLength() const { return longLength_; }
    std::string_view LongLineHead() const { return head_; }
    std::string_view LongLineTail() const { return tail_; }

private:
    void Refill();
    // Passes over the rest of the line that starts at begin_.
    void SkipLongLine();
    void KeepTail(std::string_view piece);
    // Returns true, after turning `line` into a long line when it is one.
    bool Deliver(std::string_view& line);

    std::string path_;
    size_t longLine_;
    platform::InputFile in_;
    std::uint64_t left_ = 0;   // bytes of the file not read yet
    std::vector<char> buffer_;
    size_t begin_ = 0;         // start of the unread part of the buffer
    size_t end_ = 0;           // end of the bytes in the buffer

    bool long_ = false;
    std::uint64_t longLength_ = 0;
    std::string head_;
    std::string tail_;
};

} // namespace hl
