/*
 * Keeps the pane's text in one vector of strings, copying what it is given, so callers may reuse
 * their buffers afterwards.
 */
#include "host/LinesPane.h"

namespace hl {

void LinesPane::ClearOutput() { lines_.clear(); }

void LinesPane::AppendOutputLine(std::string_view line) { lines_.emplace_back(line); }

void LinesPane::AppendOutputLines(const std::vector<std::string>& lines)
{
    lines_.insert(lines_.end(), lines.begin(), lines.end());
}

void LinesPane::ReplaceOutputLines(const std::vector<std::string>& lines) { lines_ = lines; }

} // namespace hl
