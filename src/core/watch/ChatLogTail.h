// Follows one chat log file while the game appends to it: each read takes
// the bytes written since the read before and gives back the lines that are
// complete among them. A line whose line break has not been written yet is
// held until it is, so a line read in the middle of the game's write never
// comes out cut short. A file that shrank, or that was replaced by another
// (its first bytes differ), is read again from its start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hl {

class ChatLogTail {
public:
    explicit ChatLogTail(std::string path);

    const std::string& Path() const { return path_; }

    struct Reading {
        std::vector<std::string> lines;   // complete lines, without their line breaks
        bool restarted = false;           // the file was read again from its start
        bool missing = false;             // there is no file to read (the position is kept)
    };

    // Reads what was appended since the last read. Throws EngineError
    // "Unable to open file" when the file is there but cannot be read.
    Reading ReadAppended();

    // The held bytes of an unfinished line, as a last line of a file that the
    // game has left (empty when none); nothing is held afterwards.
    std::string TakeHeldLine();

    // Bytes of the file taken so far (complete lines and the held part).
    std::uint64_t Position() const { return position_; }

    // Lines longer than this are passed over rather than held.
    static constexpr size_t LongLine = 4 * 1024 * 1024;
    // How many of the file's first bytes identify it.
    static constexpr size_t IdentityBytes = 512;

private:
    void Restart();
    void Split(const std::string& bytes, std::vector<std::string>& lines);

    std::string path_;
    std::uint64_t position_ = 0;
    std::string held_;            // the unfinished line
    bool holdingLongLine_ = false;  // passing over a line longer than LongLine
    bool afterCarriageReturn_ = false;  // the last byte taken was a CR: a LF next belongs to it
    std::string identity_;        // the file's first bytes as taken
};

} // namespace hl
