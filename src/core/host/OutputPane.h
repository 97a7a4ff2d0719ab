// The output pane as the engine sees it: a list of text lines that every
// action reports to. The desktop program backs it with its text pane, the
// command line and the tests with LinesPane.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hl {

class OutputPane {
public:
    virtual ~OutputPane() = default;

    // The whole text becomes empty.
    virtual void ClearOutput() = 0;
    // Adds one line at the end.
    virtual void AppendOutputLine(std::string_view line) = 0;
    // Adds a block of lines at the end in one go (the pane is disabled meanwhile).
    virtual void AppendOutputLines(const std::vector<std::string>& lines) = 0;
    // Replaces every line by the block (the pane is disabled meanwhile).
    virtual void ReplaceOutputLines(const std::vector<std::string>& lines) = 0;
};

} // namespace hl
