// An output pane that prints each line on standard output as it comes,
// keeping none: for a command whose lines may run to millions (a Badger
// import of many characters), so that they cost no memory and show while
// the command runs. A progress line on the terminal is taken away first.
#pragma once

#include "TerminalProgress.h"
#include "host/OutputPane.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace hl::cli {

class PrintingPane : public OutputPane {
public:
    explicit PrintingPane(TerminalProgress* progress = nullptr) : progress_(progress) {}

    // Nothing printed can be taken back: a clear only starts afresh.
    void ClearOutput() override {}
    void AppendOutputLine(std::string_view line) override
    {
        std::string out(line);
        out += '\n';
        Print(out);
    }
    void AppendOutputLines(const std::vector<std::string>& lines) override
    {
        std::string out;
        for (const auto& line : lines) {
            out += line;
            out += '\n';
        }
        Print(out);
    }
    void ReplaceOutputLines(const std::vector<std::string>& lines) override { AppendOutputLines(lines); }

private:
    void Print(const std::string& out)
    {
        if (out.empty())
            return;
        if (progress_)
            progress_->Erase();
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }

    TerminalProgress* progress_;
};

} // namespace hl::cli
