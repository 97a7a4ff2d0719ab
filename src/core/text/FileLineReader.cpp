#include "text/FileLineReader.h"

#include "host/EngineError.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace hl {

namespace {
constexpr size_t InitialBufferSize = 512 * 1024;
}

FileLineReader::FileLineReader(const std::string& path) : path_(path)
{
    if (DirectoryExists(path))
        throw EngineError("Unable to open file \"" + path + "\"");
    in_.open(ToFsPath(path), std::ios::binary);
    if (!in_)
        throw EngineError("Unable to open file \"" + path + "\"");
    in_.seekg(0, std::ios::end);
    std::streamoff size = in_.tellg();
    in_.seekg(0, std::ios::beg);
    if (size < 0 || !in_)
        throw EngineError("Unable to open file \"" + path + "\"");
    left_ = static_cast<std::uint64_t>(size);
    buffer_.resize(static_cast<size_t>(std::clamp<std::uint64_t>(left_, 1, InitialBufferSize)));
}

void FileLineReader::Refill()
{
    // Keep the unfinished line at the front; a line longer than the buffer
    // makes the buffer grow.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size()) {
        // No line is longer than what is left of the file, so the buffer
        // never grows past the file's size.
        const std::uint64_t wanted = std::min<std::uint64_t>(buffer_.size() * 2ull, end_ + left_);
        try {
            buffer_.resize(static_cast<size_t>(wanted));
        } catch (const std::bad_alloc&) {
            throw EngineError("Unable to open file \"" + path_ + "\": a line is too long to be held in memory");
        }
    }
    size_t want = buffer_.size() - end_;
    if (want > left_)
        want = static_cast<size_t>(left_);
    in_.read(buffer_.data() + end_, static_cast<std::streamsize>(want));
    size_t got = static_cast<size_t>(in_.gcount());
    if (got < want) {
        if (in_.bad())
            throw EngineError("Unable to open file \"" + path_ + "\"");
        left_ = 0;   // the file became shorter: what is there is all there is
    } else {
        left_ -= got;
    }
    end_ += got;
}

bool FileLineReader::Next(std::string_view& line)
{
    while (true) {
        const char* data = buffer_.data();
        const char* brk = FindLineBreak(data + begin_, data + end_);
        const bool more = left_ > 0;
        if (brk < data + end_ && !(*brk == '\r' && brk + 1 == data + end_ && more)) {
            line = std::string_view(data + begin_, static_cast<size_t>(brk - (data + begin_)));
            begin_ = static_cast<size_t>(brk - data) + 1;
            if (*brk == '\r' && begin_ < end_ && data[begin_] == '\n')
                ++begin_;
            return true;
        }
        if (!more) {
            if (begin_ == end_)
                return false;
            line = std::string_view(data + begin_, end_ - begin_);
            begin_ = end_;
            return true;
        }
        Refill();
    }
}

} // namespace hl
