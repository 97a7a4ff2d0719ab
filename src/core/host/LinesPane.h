// An output pane kept in memory as a list of lines: what the command line
// prints at the end of a command, and what the tests inspect.
#pragma once

#include "host/OutputPane.h"

namespace hl {

class LinesPane : public OutputPane {
public:
    void ClearOutput() override;
    void AppendOutputLine(std::string_view line) override;
    void AppendOutputLines(const std::vector<std::string>& lines) override;
    void ReplaceOutputLines(const std::vector<std::string>& lines) override;

    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

} // namespace hl
