// A file opened for reading its bytes, as a std::istream. On Windows the
// file stays open to others for reading, writing, renaming and deleting, so
// the game goes on writing the chat log that is being read. One source file
// per system. It takes the system's path (ToFsPath makes it from the
// program's UTF-8 text); a text path is refused at compile time, so that no
// name reaches the system converted by the local code page.
#pragma once

#include <filesystem>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace hl::platform {

class InputFile : public std::istream {
public:
    InputFile() : std::istream(nullptr) {}
    explicit InputFile(const std::filesystem::path& path) : InputFile() { open(path); }
    explicit InputFile(const std::string& path) = delete;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens `path`; the stream fails when it cannot be opened.
    void open(const std::filesystem::path& path);
    void open(const std::string& path) = delete;

private:
    std::unique_ptr<std::streambuf> buffer_;
};

} // namespace hl::platform
