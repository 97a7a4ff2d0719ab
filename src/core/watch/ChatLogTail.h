// Follows one chat log file while the game appends to it: each read takes
// the bytes written since the read before and gives back the lines that are
// complete among them. A line whose line break has not been written yet is
// held until it is, so a line read in the middle of the game's write never
// comes out cut short. What was appended is read in blocks of a bounded
// size, and only the lines that may be of interest are kept, so a huge
// append (a run of zero bytes after a crash) is read in little memory. A file
// that shrank, or that is another file than the one read so far (the system
// tells them apart; a file rewritten in place shows in its first bytes), is
// read again from its start.
#pragma once

#include "platform/NativeFile.h"
#include "text/FileLineReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hl {

class ChatLogTail {
public:
    // Only the complete lines that may pass `sieve` are handed out (every
    // line when there is none).
    explicit ChatLogTail(std::string path, std::optional<LineSieve> sieve = std::nullopt);

    const std::string& Path() const { return path_; }

    struct Reading {
        std::vector<std::string> lines;   // complete lines, without their line breaks
        bool restarted = false;           // the file was read again from its start
        bool missing = false;             // there is no file to read (the position is kept)
    };

    // Reads what was appended since the last read. Throws EngineError
    // "Unable to open file" when the file is there but cannot be read.
    Reading ReadAppended();

    // Bytes of the file taken so far (complete lines and the held part).
    std::uint64_t Position() const { return position_; }

    // Lines longer than this are passed over rather than held.
    static constexpr size_t LongLine = 4 * 1024 * 1024;
    // How many of the file's first bytes are compared to tell a file
    // rewritten in place.
    static constexpr size_t IdentityBytes = 512;
    // The most bytes read at once.
    static constexpr size_t Block = FileLineReader::DefaultBlock;

private:
    void Restart();
    void Split(const char* bytes, size_t size, std::vector<std::string>& lines);

    std::string path_;
    std::optional<LineSieve> sieve_;
    std::uint64_t position_ = 0;
    std::string held_;            // the unfinished line
    bool holdingLongLine_ = false;  // passing over a line longer than LongLine
    bool afterCarriageReturn_ = false;  // the last byte taken was a CR: a LF next belongs to it
    std::string head_;            // the file's first bytes as taken
    std::optional<platform::NativeFile::Identity> identity_;   // the file read so far
};

} // namespace hl
