/*
 * Reads the /proc/self/exe link; where that fails, the path is empty.
 */
#include "platform/ProgramFile.h"

#include <system_error>

namespace hl::platform {

std::filesystem::path RunningProgramFile()
{
    std::error_code ec;
    std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return file;
}

} // namespace hl::platform
