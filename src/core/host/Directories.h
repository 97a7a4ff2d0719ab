// The two directory settings that the host holds: where the game writes its
// chat logs and where the character badge lists live. Empty means not set.
#pragma once

#include <string>

namespace hl {

struct Directories {
    std::string ChatLogDir;
    std::string OutputDir;
};

} // namespace hl
