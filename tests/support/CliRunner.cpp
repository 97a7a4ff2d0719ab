/*
 * Runs the command-line program as a child process and splits its captured standard output into
 * lines.
 */
#include "support/CliRunner.h"

#include "support/ChildProcess.h"

namespace hl::test {

// A final newline adds no empty line, but blank lines inside stay: "a\n\nb\n" gives "a", "" and
// "b".
std::vector<std::string> CliResult::outLines() const
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < out.size()) {
        auto nl = out.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(out.substr(start));
            break;
        }
        lines.push_back(out.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

CliResult RunCli(const std::vector<std::string>& args, const std::string& input)
{
    ChildOptions options;
    options.input = input;
    ChildResult child = RunChild(HONORLEDGER_CLI, args, options);
    return {child.status, std::move(child.out), std::move(child.err)};
}

} // namespace hl::test
