// The running program's own file, from which an installed program finds the
// files installed with it. POSIX only: on Windows the program keeps working
// in its working folder and needs no such look-up.
#pragma once

#include <filesystem>

namespace hl::platform {

// The program file of this process with links resolved (/proc/self/exe on
// Linux), or an empty path when the system cannot tell.
std::filesystem::path RunningProgramFile();

} // namespace hl::platform
