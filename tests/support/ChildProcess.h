// Runs a program in a child process, with what it printed, how it ended and
// the most memory it held (its peak resident set). The child is killed when
// it runs too long, so a hang fails the test instead of blocking it. One
// source file per system; forking and dropping root are POSIX only.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace hl::test {

struct ChildResult {
    int status = -1;          // exit status, -1 when it ended by a signal
    int signal = 0;           // the signal that ended it, or 0 (Windows: -1 when killed for its time)
    std::string out;
    std::string err;
    long peakKilobytes = 0;   // the child's peak resident set size
};

struct ChildOptions {
    std::string input;                     // what the child reads on standard input
    std::string directory;                 // working directory; empty: the current one
    unsigned timeoutSeconds = 60;
    std::function<void()> beforeExec;      // runs in the child just before the program starts (POSIX)
};

// Starts `program` with `args`; standard input holds `options.input` and is no terminal.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     const ChildOptions& options = {});

// In a forked child: replaces it by `program` with `args` (exit status 127
// when that fails).
[[noreturn]] void ExecInChild(const std::string& program, const std::vector<std::string>& args);

// Makes the child run as the user "nobody" when it would run as root, so
// that file permissions hold for it. For ChildOptions::beforeExec.
void DropRootInChild();

} // namespace hl::test
