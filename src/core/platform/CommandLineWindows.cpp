/*
 * Gets the arguments from the system's UTF-16 command line and prepares the standard streams
 * through the C runtime and the console.
 */
#include "platform/CommandLine.h"

#include "platform/WideText.h"

#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>
#include <cstdio>

namespace hl::platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // If the system cannot split the line, argv serves instead, in the local code page.
    if (!wide)
        return {argv, argv + argc};
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(Utf8FromWide(wide[i]));
    // The array and its strings are one block, so a single free releases them, after the copies
    // are made.
    LocalFree(wide);
    return arguments;
}

void UseByteStandardStreams()
{
    // Text already buffered goes out before the mode changes under it.
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
}

bool StandardErrorTakesEscapes()
{
    HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    // Not a console (a terminal that is a pipe, as under mintty): it reads
    // the escape codes itself.
    if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode))
        return true;
    if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING)
        return true;
    return SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

} // namespace hl::platform
