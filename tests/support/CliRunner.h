// Runs honorledger-cli in the current directory and captures what it prints.
#pragma once

#include <string>
#include <vector>

namespace hl::test {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
    std::vector<std::string> outLines() const;
};

// Standard input holds `input` and is no terminal.
CliResult RunCli(const std::vector<std::string>& args, const std::string& input = "");

// As RunCli, but standard error is a terminal (a pseudo-terminal whose output
// lands in `err`); standard input is empty and no terminal. POSIX only.
CliResult RunCliWithTerminalStderr(const std::vector<std::string>& args);

} // namespace hl::test
