// The output pane of the main window: every action reports here through the
// engine's OutputPane operations. The pane is read-only for the user and does
// not wrap lines. A block of lines goes in as one insertion while the pane is
// disabled, so even a hundred thousand lines arrive in one step.
#pragma once

#include "host/OutputPane.h"

#include <QStringList>

class QPlainTextEdit;

namespace hl::gui {

class MemoPane : public OutputPane {
public:
    // Makes `memo` read-only and non-wrapping; it must outlive the pane.
    explicit MemoPane(QPlainTextEdit& memo);

    void ClearOutput() override;
    void AppendOutputLine(std::string_view line) override;
    void AppendOutputLines(const std::vector<std::string>& lines) override;
    void ReplaceOutputLines(const std::vector<std::string>& lines) override;

    // The lines the pane holds (none when it is empty, which differs from
    // holding one empty line).
    QStringList Lines() const;

private:
    void Append(const QString& text);

    QPlainTextEdit& memo_;
    // Whether the pane holds at least one line: an empty document cannot
    // tell "no line" from "one empty line".
    bool hasLines_ = false;
};

} // namespace hl::gui
