// A file opened for reading its bytes, as a std::istream. On Windows the
// file stays open to others for reading, writing, renaming and deleting, so
// the game goes on writing the chat log that is being read. One source file
// per system.
#pragma once

#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace hl::platform {

class InputFile : public std::istream {
public:
    InputFile() : std::istream(nullptr) {}
    explicit InputFile(const std::string& path) : InputFile() { open(path); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens `path`; the stream fails when it cannot be opened.
    void open(const std::string& path);

private:
    std::unique_ptr<std::streambuf> buffer_;
};

} // namespace hl::platform
