// The output pane of the main window: every action reports here through the
// engine's OutputPane operations. The pane is read-only for the user and does
// not wrap lines. A block of lines goes in as one insertion while the pane is
// disabled, so even a hundred thousand lines arrive in one step. During a
// long action that adds many lines or blocks (a scan, a block per file) the
// pane may hold them back and take them in as one block whenever it is shown
// again: each insertion lays out the pane's last screenful of lines anew,
// which costs the pane far more than the action's own work. Once a held
// pane holds more than HeldLinesShown lines (more than it shows), the
// further lines are taken into a copy of its document on a thread of its
// own (DocumentBuilder), and the copy replaces the pane's document when the
// holding ends or any other operation comes.
#pragma once

#include "host/OutputPane.h"

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace hl::gui {

class DocumentBuilder;

class MemoPane : public OutputPane {
public:
    static constexpr int HeldLinesShown = 1000;

    // Makes `memo` read-only and non-wrapping; it must outlive the pane.
    explicit MemoPane(QPlainTextEdit& memo);
    ~MemoPane() override;
    MemoPane(const MemoPane&) = delete;
    MemoPane& operator=(const MemoPane&) = delete;

    void ClearOutput() override;
    void AppendOutputLine(std::string_view line) override;
    void AppendOutputLines(const std::vector<std::string>& lines) override;
    void ReplaceOutputLines(const std::vector<std::string>& lines) override;

    // The lines the pane holds (none when it is empty, which differs from
    // holding one empty line).
    QStringList Lines();

    // While held (a Holding in force), lines added, one by one or as a
    // block, wait until Flush, which the holder calls before the pane is
    // repainted; any other operation, and the end of the Holding, flushes
    // first.
    class Holding {
    public:
        explicit Holding(MemoPane& pane) : pane_(pane) { pane_.held_ = true; }
        ~Holding()
        {
            pane_.held_ = false;
            pane_.Settle();
        }
        Holding(const Holding&) = delete;
        Holding& operator=(const Holding&) = delete;

    private:
        MemoPane& pane_;
    };
    // Puts the lines held back into the pane.
    void Flush();

private:
    void Append(const QString& text);
    // Flushes, and puts the document built on the side in the pane.
    void Settle();
    // Drops the lines held and the document built on the side.
    void DropHeld();

    QPlainTextEdit& memo_;
    // Whether the pane holds at least one line: an empty document cannot
    // tell "no line" from "one empty line".
    bool hasLines_ = false;
    bool held_ = false;
    std::vector<std::string> pending_;
    std::unique_ptr<DocumentBuilder> builder_;
};

} // namespace hl::gui
