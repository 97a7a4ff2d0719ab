#include "watch/ChatLogTail.h"

#include "host/EngineError.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"

#include <algorithm>

namespace hl {

namespace {

[[noreturn]] void Unreadable(const std::string& path) { throw EngineError("Unable to open file \"" + path + "\""); }

// Reads `count` bytes from `offset` (fewer when the file ends first).
std::string ReadBytes(platform::NativeFile& file, std::uint64_t offset, size_t count, const std::string& path)
{
    std::string bytes(count, '\0');
    size_t got = 0;
    while (got < count) {
        const std::int64_t n = file.ReadAt(offset + got, bytes.data() + got, count - got);
        if (n < 0)
            Unreadable(path);
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

} // namespace

ChatLogTail::ChatLogTail(std::string path, std::optional<LineSieve> sieve)
    : path_(std::move(path)), sieve_(sieve)
{
}

void ChatLogTail::Restart()
{
    position_ = 0;
    held_.clear();
    holdingLongLine_ = false;
    afterCarriageReturn_ = false;
    head_.clear();
    identity_.reset();
}

ChatLogTail::Reading ChatLogTail::ReadAppended()
{
    Reading reading;
    if (!FileExists(path_)) {
        reading.missing = true;
        return reading;
    }
    if (!RegularFileExists(path_))
        Unreadable(path_);
    platform::NativeFile file;
    if (!file.OpenForReading(ToFsPath(path_))) {
        // Gone between the two looks: as if it had not been there.
        reading.missing = !FileExists(path_);
        if (reading.missing)
            return reading;
        Unreadable(path_);
    }
    platform::NativeFile::Identity now;
    if (!file.Identify(now) || !now.regular)
        Unreadable(path_);

    // The same file when the system says so, it did not shrink, and its
    // first bytes are those taken before.
    bool same = !identity_ || (identity_->SameFile(now) && now.size >= position_);
    if (same && !head_.empty())
        same = ReadBytes(file, 0, head_.size(), path_) == head_;
    if (!same) {
        Restart();
        reading.restarted = true;
    }
    identity_ = now;

    // Only what is there now: what the game appends meanwhile waits for the
    // next read.
    std::string block;
    while (position_ < now.size) {
        const size_t want = static_cast<size_t>(std::min<std::uint64_t>(Block, now.size - position_));
        block = ReadBytes(file, position_, want, path_);
        if (block.empty())
            break;   // cut short meanwhile: the next read sees it
        if (head_.size() < IdentityBytes && position_ == head_.size())
            head_.append(block, 0, std::min(block.size(), IdentityBytes - head_.size()));
        position_ += block.size();
        Split(block.data(), block.size(), reading.lines);
    }
    return reading;
}

void ChatLogTail::Split(const char* bytes, size_t size, std::vector<std::string>& lines)
{
    const char* p = bytes;
    const char* const end = p + size;
    if (afterCarriageReturn_ && p < end && *p == '\n')
        ++p;
    afterCarriageReturn_ = false;
    while (p < end) {
        const char* lineBreak = FindChatLineBreak(p, end);
        if (!holdingLongLine_)
            held_.append(p, lineBreak);
        if (held_.size() > LongLine) {
            held_.clear();
            holdingLongLine_ = true;
        }
        if (lineBreak == end)
            break;
        if (!holdingLongLine_ && (!sieve_ || sieve_->MayPass(held_.data(), held_.size())))
            lines.push_back(std::move(held_));
        held_.clear();
        holdingLongLine_ = false;
        p = lineBreak + 1;
        if (*lineBreak == '\r') {
            if (p == end)
                afterCarriageReturn_ = true;
            else if (*p == '\n')
                ++p;
        }
    }
}

} // namespace hl
