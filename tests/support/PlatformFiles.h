// Files in states that each system makes in its own way, for the tests of
// errors (one source file per system).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace hl::test {

// While it lives, an entry at `path` that exists and is no directory, but
// that no one can open for reading: a Unix domain socket; on Windows a file
// held open without sharing.
class UnopenableFile {
public:
    explicit UnopenableFile(const std::string& path);
    ~UnopenableFile();
    UnopenableFile(const UnopenableFile&) = delete;
    UnopenableFile& operator=(const UnopenableFile&) = delete;

private:
    std::intptr_t handle_;
};

// Takes the right to make files in `dir` away from this process and returns
// true, or returns false where that cannot be done (root may write
// anywhere; on Windows a directory's read-only mark does not stop it).
bool DenyWritingInto(const std::filesystem::path& dir);
// Gives the right back.
void AllowWritingInto(const std::filesystem::path& dir);

} // namespace hl::test
