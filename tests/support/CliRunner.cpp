#include "support/CliRunner.h"

#include "support/ChildProcess.h"
#include "text/FileSystem.h"

#include <algorithm>

namespace hl::test {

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

std::string Native(std::string text)
{
    std::replace(text.begin(), text.end(), '/', PathSeparator);
    return text;
}

std::vector<std::string> Native(std::vector<std::string> lines)
{
    for (auto& line : lines)
        line = Native(std::move(line));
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
