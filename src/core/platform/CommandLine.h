// The start of a command-line program (honorledger-cli, the converter): its
// arguments as UTF-8 text and standard streams that pass bytes as they are.
// One source file per system.
#pragma once

#include <string>
#include <vector>

namespace hl::platform {

// The program's arguments, its own name first, as UTF-8 bytes. On Windows
// they come from the system's UTF-16 command line, so a name in any script
// arrives whole whatever the code page.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Standard output and standard error carry the program's bytes unchanged:
// on Windows no CR is put before each LF (the output is the same bytes as on
// Linux) and a console shows them as UTF-8.
void UseByteStandardStreams();

// Whether standard error, a terminal, understands the terminal's escape codes
// (such as "\033[K", erase to the end of the line). On Windows the console is
// asked to understand them first (virtual terminal processing); an older
// console, which cannot, gets plain text.
bool StandardErrorTakesEscapes();

// Pointers to `arguments` for a parser that takes argc and argv.
inline std::vector<const char*> ArgumentPointers(const std::vector<std::string>& arguments)
{
    std::vector<const char*> pointers;
    for (const std::string& a : arguments)
        pointers.push_back(a.c_str());
    return pointers;
}

} // namespace hl::platform
