// The chat log reader: lines through a reused buffer, long lines passed over.
#include "text/FileLineReader.h"

#include "host/EngineError.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace hl {

FileLineReader::FileLineReader(const std::string& path, size_t longLine, size_t block)
    : path_(path), longLine_(std::max<size_t>(longLine, 2 * LongLineEdge))
{
    if (!RegularFileExists(path))
        throw EngineError("Unable to open file \"" + path + "\"");
    in_.open(ToFsPath(path));
    if (!in_)
        throw EngineError("Unable to open file \"" + path + "\"");
    // The size from the seek to the end itself, then back to the start.
    std::streambuf* file = in_.rdbuf();
    const std::streamoff size = file->pubseekoff(0, std::ios::end, std::ios::in);
    if (size < 0 || file->pubseekpos(0, std::ios::in) != std::streampos(0))
        throw EngineError("Unable to open file \"" + path + "\"");
    left_ = static_cast<std::uint64_t>(size);
    capacity_ = static_cast<size_t>(std::clamp<std::uint64_t>(left_, 1, std::max<size_t>(block, 1)));
    buffer_.reset(new char[capacity_]);
    ends_.resize(capacity_ / 64 + 1);
}

void FileLineReader::Refill()
{
    // Keep the unfinished line at the front; a line longer than the buffer
    // makes the buffer grow, up to room for a line of the long line limit
    // and its CR LF.
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == capacity_) {
        // No line is longer than what is left of the file, so the buffer
        // never grows past the file's size.
        const std::uint64_t wanted =
            std::min<std::uint64_t>({capacity_ * 2ull, end_ + left_, std::uint64_t(longLine_) + 2});
        try {
            std::unique_ptr<char[]> grown(new char[static_cast<size_t>(wanted)]);
            std::memcpy(grown.get(), buffer_.get(), end_);
            ends_.resize(static_cast<size_t>(wanted) / 64 + 1);
            buffer_ = std::move(grown);
            capacity_ = static_cast<size_t>(wanted);
        } catch (const std::bad_alloc&) {
            throw EngineError("Unable to open file \"" + path_ + "\": a line is too long to be held in memory");
        }
    }
    size_t want = capacity_ - end_;
    if (want > left_)
        want = static_cast<size_t>(left_);
    in_.read(buffer_.get() + end_, static_cast<std::streamsize>(want));
    size_t got = static_cast<size_t>(in_.gcount());
    if (got < want) {
        if (in_.bad())
            throw EngineError("Unable to open file \"" + path_ + "\"");
        left_ = 0;   // the file became shorter: what is there is all there is
    } else {
        left_ -= got;
    }
    end_ += got;
    // The unread part moved to the front: its line ends are marked again
    // with the new bytes. It begins a line, and a CR at the end of a block
    // is left unread until the byte after it is there, so an LF that
    // follows a CR is always the second half of a CR LF.
    words_ = (end_ + 63) / 64;
    MarkChatLineEnds(buffer_.get(), end_, ends_.data());
}

void FileLineReader::KeepTail(std::string_view piece)
{
    if (piece.size() >= LongLineEdge) {
        tail_.assign(piece.substr(piece.size() - LongLineEdge));
        return;
    }
    tail_.append(piece);
    if (tail_.size() > LongLineEdge)
        tail_.erase(0, tail_.size() - LongLineEdge);
}

void FileLineReader::SkipLongLine()
{
    long_ = true;
    longLength_ = 0;
    head_.assign(buffer_.get() + begin_, std::min(LongLineEdge, end_ - begin_));
    tail_.clear();
    while (true) {
        const char* data = buffer_.get();
        const char* brk = FindChatLineBreak(data + begin_, data + end_);
        const bool more = left_ > 0;
        const std::string_view piece(data + begin_, static_cast<size_t>(brk - (data + begin_)));
        longLength_ += piece.size();
        KeepTail(piece);
        begin_ = static_cast<size_t>(brk - data);
        if (brk < data + end_ && !(*brk == '\r' && brk + 1 == data + end_ && more)) {
            // The line ends here; step over its CR LF, LF, CR or NUL.
            ++begin_;
            if (*brk == '\r' && begin_ < end_ && data[begin_] == '\n')
                ++begin_;
            return;
        }
        if (!more) {
            unended_ = true;   // the last line of the file, without a line break
            return;
        }
        // What is in the buffer belongs to the line (a final CR waits for
        // the next byte): drop it and read on.
        Refill();
    }
}

void FileLineReader::PassOver(const LineSieve& sieve)
{
    const char* data = buffer_.get();
    size_t start = begin_;
    std::uint64_t passed = 0;
    for (size_t word = begin_ / 64; word < words_; ++word) {
        std::uint64_t bits = ends_[word];
        if (word == begin_ / 64)
            bits &= ~std::uint64_t(0) << (begin_ % 64);
        // A word of 64 empty lines (a run of NULs that a crash left) at
        // once; a CR at its end may begin a CR LF and goes the usual way.
        if (bits == ~std::uint64_t(0) && start == word * 64 && start + 64 <= end_ && data[start + 63] != '\r') {
            passed += 64;
            start += 64;
            continue;
        }
        while (bits != 0) {
            const size_t brk = word * 64 + static_cast<size_t>(std::countr_zero(bits));
            bits &= bits - 1;
            const size_t size = brk - start;
            if (sieve.MayPass(data + start, size) || size > longLine_
                || (data[brk] == '\r' && brk + 1 == end_ && left_ > 0)) {
                begin_ = start;
                lineNumber_ += passed;
                return;
            }
            ++passed;
            start = brk + 1;
            if (data[brk] == '\r' && start < end_ && data[start] == '\n')
                ++start;
        }
    }
    // The rest of the buffer is the start of a line that ends in a later block.
    begin_ = start;
    lineNumber_ += passed;
}

bool FileLineReader::NextAcrossBlocks(std::string_view& line)
{
    while (true) {
        const char* data = buffer_.get();
        const size_t brk = NextBreak();
        const bool more = left_ > 0;
        if (brk < end_ && !(data[brk] == '\r' && brk + 1 == end_ && more)) {
            line = std::string_view(data + begin_, brk - begin_);
            begin_ = brk + 1;
            if (data[brk] == '\r' && begin_ < end_ && data[begin_] == '\n')
                ++begin_;
            return Deliver(line);
        }
        if (!more) {
            if (begin_ == end_) {
                --lineNumber_;   // there was none
                return false;
            }
            line = std::string_view(data + begin_, end_ - begin_);
            begin_ = end_;
            unended_ = true;
            return Deliver(line);
        }
        // The line so far: everything unread, but for a CR at the very end
        // that may begin a CR LF.
        if (brk - begin_ > longLine_) {
            SkipLongLine();
            line = std::string_view();
            return true;
        }
        Refill();
    }
}

bool FileLineReader::Deliver(std::string_view& line)
{
    // A long line that happens to lie whole in the buffer is a long line all
    // the same.
    if (line.size() > longLine_) {
        long_ = true;
        longLength_ = line.size();
        head_.assign(line.substr(0, LongLineEdge));
        tail_.assign(line.substr(line.size() - LongLineEdge));
        line = std::string_view();
    }
    return true;
}

} // namespace hl
