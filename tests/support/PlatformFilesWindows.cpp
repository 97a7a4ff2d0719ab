/*
 * Makes a file unopenable by holding it open, and reports that writing into a directory cannot be
 * denied.
 */
#include "support/PlatformFiles.h"

#include "text/FileSystem.h"

#include <windows.h>

#include <stdexcept>

namespace hl::test {

UnopenableFile::UnopenableFile(const std::string& path)
{
    // Share mode 0 makes other opens fail until the destructor closes the handle; CREATE_ALWAYS
    // empties a file already there.
    HANDLE h = CreateFileW(ToFsPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot make a file held open without sharing at " + path);
    handle_ = reinterpret_cast<std::intptr_t>(h);
}

UnopenableFile::~UnopenableFile() { CloseHandle(reinterpret_cast<HANDLE>(handle_)); }

bool DenyWritingInto(const std::filesystem::path&) { return false; }

void AllowWritingInto(const std::filesystem::path&) {}

} // namespace hl::test
