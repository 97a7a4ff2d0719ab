#include "watch/ChatLogTail.h"

#include "host/EngineError.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"

#include <algorithm>
#include <fstream>

namespace hl {

namespace {

// Reads up to `count` bytes from `offset`; fewer when the file ends first.
std::string ReadBytes(std::ifstream& in, std::uint64_t offset, std::uint64_t count)
{
    std::string bytes(static_cast<size_t>(count), '\0');
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

} // namespace

ChatLogTail::ChatLogTail(std::string path) : path_(std::move(path)) {}

void ChatLogTail::Restart()
{
    position_ = 0;
    held_.clear();
    holdingLongLine_ = false;
    afterCarriageReturn_ = false;
    identity_.clear();
}

ChatLogTail::Reading ChatLogTail::ReadAppended()
{
    Reading reading;
    if (!FileExists(path_)) {
        reading.missing = true;
        return reading;
    }
    if (!RegularFileExists(path_))
        throw EngineError("Unable to open file \"" + path_ + "\"");
    std::ifstream in(ToFsPath(path_), std::ios::binary);
    if (!in) {
        // Gone between the two looks: as if it had not been there.
        reading.missing = !FileExists(path_);
        if (reading.missing)
            return reading;
        throw EngineError("Unable to open file \"" + path_ + "\"");
    }
    in.seekg(0, std::ios::end);
    const auto end = static_cast<std::uint64_t>(in.tellg());

    bool same = end >= position_;
    if (same && !identity_.empty())
        same = ReadBytes(in, 0, identity_.size()) == identity_;
    if (!same) {
        Restart();
        reading.restarted = true;
    }
    if (end == position_)
        return reading;

    std::string bytes = ReadBytes(in, position_, end - position_);
    if (in.bad())
        throw EngineError("Unable to open file \"" + path_ + "\"");
    if (identity_.size() < IdentityBytes && position_ == identity_.size())
        identity_.append(bytes, 0, std::min(bytes.size(), IdentityBytes - identity_.size()));
    position_ += bytes.size();
    Split(bytes, reading.lines);
    return reading;
}

void ChatLogTail::Split(const std::string& bytes, std::vector<std::string>& lines)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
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
        if (!holdingLongLine_)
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

std::string ChatLogTail::TakeHeldLine()
{
    std::string line = std::move(held_);
    held_.clear();
    holdingLongLine_ = false;
    return line;
}

} // namespace hl
