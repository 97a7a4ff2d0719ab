/*
 * Opens a binary file buffer and hands it to the stream once the open has succeeded.
 */
#include "platform/InputFile.h"

#include <fstream>

namespace hl::platform {

void InputFile::open(const std::filesystem::path& path)
{
    auto file = std::make_unique<std::filebuf>();
    if (!file->open(path, std::ios::in | std::ios::binary)) {
        setstate(std::ios::failbit);
        return;
    }
    buffer_ = std::move(file);
    // Setting a buffer also clears the error state left by the null buffer of the constructor.
    rdbuf(buffer_.get());
}

} // namespace hl::platform
