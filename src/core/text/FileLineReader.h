// Reads the lines of a chat log in order through a buffer of half a
// megabyte that is reused, so a chat log of any size is imported with little
// memory at the speed the system delivers its bytes. The line ends of each
// block read are marked at once with vector instructions, one bit a byte, and
// lines are handed out as views into the buffer. Only the bytes present
// when the file was opened are read: lines the game appends meanwhile wait
// for the next import.
//
// Lines end at CR LF, lone LF, lone CR and at NUL bytes (a crash often
// leaves a run of them, with the next session's lines right after): see
// MarkChatLineEnds. A line longer than a limit (4 MB unless given) is not
// held: the reader passes over it and keeps only its length and its first
// and last bytes, so a file that is one huge line is read in the same little
// memory.
#pragma once

#include "platform/InputFile.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

// A cheap first test of a line: it may pass only when it is longer than
// `column` bytes and either its byte at `column` is one of `first` or its
// last byte is `last`. Lines that fail it surely fail the exact tests.
struct LineSieve {
    size_t column;
    char first[3];
    char last;

    bool MayPass(const char* line, size_t size) const
    {
        if (size <= column)
            return false;
        const char c = line[column];
        return c == first[0] || c == first[1] || c == first[2] || line[size - 1] == last;
    }
};

class FileLineReader {
public:
    static constexpr size_t DefaultLongLine = 4 * 1024 * 1024;
    // How many bytes of each end of a long line are kept.
    static constexpr size_t LongLineEdge = 64;
    static constexpr size_t DefaultBlock = 512 * 1024;

    // Throws EngineError "Unable to open file \"PATH\"" when the file cannot
    // be opened (or is no regular file). Lines of more than `longLine` bytes
    // (at least twice LongLineEdge, so that the two ends never overlap) are
    // long lines. The file is read `block` bytes at a time (more while a
    // line does not fit).
    explicit FileLineReader(const std::string& path, size_t longLine = DefaultLongLine, size_t block = DefaultBlock);

    // Sets `line` to the next line (without its CR LF, LF, CR or NUL) and returns
    // true, or returns false after the last line. The view stays valid until
    // the next call. For a long line `line` is empty and LongLine() is true.
    // Throws the same error when reading fails.
    bool Next(std::string_view& line)
    {
        // Inline for the common case: the line ends inside the block read.
        long_ = false;
        unended_ = false;
        ++lineNumber_;
        const size_t brk = NextBreak();
        const char* data = buffer_.get();
        if (brk < end_ && !(data[brk] == '\r' && brk + 1 == end_ && left_ > 0)) {
            line = std::string_view(data + begin_, brk - begin_);
            begin_ = brk + 1;
            if (data[brk] == '\r' && begin_ < end_ && data[begin_] == '\n')
                ++begin_;
            return line.size() <= longLine_ || Deliver(line);
        }
        return NextAcrossBlocks(line);
    }

    // Like Next, but passes over the lines that fail `sieve` without
    // handing them out; long lines are always handed out.
    bool NextSifted(std::string_view& line, const LineSieve& sieve)
    {
        while (true) {
            PassOver(sieve);
            if (!Next(line))
                return false;
            // A line that began in an earlier block is tested here.
            if (long_ || sieve.MayPass(line.data(), line.size()))
                return true;
        }
    }

    // The number of the line that Next or NextSifted gave last, counting
    // every line of the file from 1.
    std::uint64_t LineNumber() const { return lineNumber_; }

    // Whether the line that Next gave last is the file's last line and no
    // line break follows it (the game may be writing it still).
    bool LineUnended() const { return unended_; }

    // Whether the line that Next gave last is a long line; then its length
    // and its first and last LongLineEdge bytes (fewer when it is shorter).
    bool LongLine() const { return long_; }
    std::uint64_t LongLineLength() const { return longLength_; }
    std::string_view LongLineHead() const { return head_; }
    std::string_view LongLineTail() const { return tail_; }

private:
    // The position of the first line end (a CR, or an LF not after a CR) at
    // or after begin_, or end_.
    size_t NextBreak() const
    {
        size_t word = begin_ / 64;
        if (word >= words_)
            return end_;
        std::uint64_t bits = ends_[word] & (~std::uint64_t(0) << (begin_ % 64));
        while (bits == 0) {
            if (++word >= words_)
                return end_;
            bits = ends_[word];
        }
        return word * 64 + static_cast<size_t>(std::countr_zero(bits));
    }
    bool NextAcrossBlocks(std::string_view& line);
    // Moves begin_ over the lines of the buffer that fail `sieve`, up to the
    // first that may pass, is long or may not end in the buffer.
    void PassOver(const LineSieve& sieve);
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
    // Not zero-filled: only the bytes read, [0, end_), are ever looked at.
    std::unique_ptr<char[]> buffer_;
    size_t capacity_ = 0;      // the size of buffer_
    size_t begin_ = 0;         // start of the unread part of the buffer
    size_t end_ = 0;           // end of the bytes in the buffer
    std::vector<std::uint64_t> ends_;   // the line ends in buffer_[0, end_), one bit a byte
    size_t words_ = 0;         // the words of ends_ in use
    std::uint64_t lineNumber_ = 0;

    bool long_ = false;
    bool unended_ = false;
    std::uint64_t longLength_ = 0;
    std::string head_;
    std::string tail_;
};

} // namespace hl
