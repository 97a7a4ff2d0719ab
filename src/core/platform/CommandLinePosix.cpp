/*
 * Hands argv on unchanged, since POSIX arguments and streams already carry plain bytes.
 */
#include "platform/CommandLine.h"

namespace hl::platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) { return {argv, argv + argc}; }

void UseByteStandardStreams() {}

bool StandardErrorTakesEscapes() { return true; }

} // namespace hl::platform
