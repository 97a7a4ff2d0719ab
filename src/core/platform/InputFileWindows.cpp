#include "platform/InputFile.h"

#include <windows.h>

#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <io.h>

namespace hl::platform {

void InputFile::open(const std::filesystem::path& path)
{
    // Sharing everything: the game holds its chat log open for writing and
    // may rename or delete it while it is read.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        setstate(std::ios::failbit);
        return;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        setstate(std::ios::failbit);
        return;
    }
    // Closes the descriptor, and with it the handle, when it goes.
    auto file = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(fd, std::ios::in | std::ios::binary);
    if (!file->is_open()) {
        setstate(std::ios::failbit);
        return;
    }
    buffer_ = std::move(file);
    rdbuf(buffer_.get());
}

} // namespace hl::platform
