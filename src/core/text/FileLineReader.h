// Reads the lines of a text file in order through a buffer of half a
// megabyte that is reused, so a chat log of any size is imported with little
// memory at the speed the system delivers its bytes. Only the bytes present
// when the file was opened are read: lines the game appends meanwhile wait
// for the next import.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

class FileLineReader {
public:
    // Throws EngineError "Unable to open file \"PATH\"" when the file cannot
    // be opened (or is a directory).
    explicit FileLineReader(const std::string& path);

    // Sets `line` to the next line (without its CR LF, LF or CR) and returns
    // true, or returns false after the last line. The view stays valid until
    // the next call. Throws the same error when reading fails.
    bool Next(std::string_view& line);

private:
    void Refill();

    std::string path_;
    std::ifstream in_;
    std::uint64_t left_ = 0;   // bytes of the file not read yet
    std::vector<char> buffer_;
    size_t begin_ = 0;         // start of the unread part of the buffer
    size_t end_ = 0;           // end of the bytes in the buffer
};

} // namespace hl
