#include "mainwindow/MemoPane.h"

#include "mainwindow/DocumentBuilder.h"
#include "widgets/GuiText.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace hl::gui {

namespace {

QString JoinLines(const std::vector<std::string>& lines)
{
    size_t bytes = 0;
    for (const auto& line : lines)
        bytes += line.size() + 1;
    std::string joined;
    joined.reserve(bytes);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined += '\n';
        joined += lines[i];
    }
    return ToQString(joined);
}

// Disables the pane for the span of a block operation and enables it again
// afterwards, also when the operation fails.
class DisabledWhile {
public:
    explicit DisabledWhile(QWidget& widget) : widget_(widget) { widget_.setEnabled(false); }
    ~DisabledWhile() { widget_.setEnabled(true); }
    DisabledWhile(const DisabledWhile&) = delete;
    DisabledWhile& operator=(const DisabledWhile&) = delete;

private:
    QWidget& widget_;
};

} // namespace

MemoPane::MemoPane(QPlainTextEdit& memo) : memo_(memo)
{
    memo_.setReadOnly(true);
    memo_.setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_.setWordWrapMode(QTextOption::NoWrap);
    memo_.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo_.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The text is only ever replaced by the program: nothing to undo.
    memo_.setUndoRedoEnabled(false);
    hasLines_ = !memo_.document()->isEmpty();
}

MemoPane::~MemoPane() = default;

void MemoPane::Append(const QString& text)
{
    QTextCursor cursor(memo_.document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    if (hasLines_)
        cursor.insertBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    hasLines_ = true;
}

void MemoPane::Flush()
{
    if (pending_.empty())
        return;
    const QString text = JoinLines(pending_);
    pending_.clear();
    if (builder_) {   // made after the pane's first lines
        builder_->Add(QLatin1Char('\n') + text);
        return;
    }
    Append(text);
    if (held_ && memo_.document()->blockCount() > HeldLinesShown)
        builder_ = std::make_unique<DocumentBuilder>(*memo_.document(), memo_.document()->toRawText());
}

void MemoPane::Settle()
{
    Flush();
    if (!builder_)
        return;
    std::unique_ptr<QTextDocument> built = builder_->Finish();
    builder_.reset();
    built->setDocumentLayout(new QPlainTextDocumentLayout(built.get()));
    QTextDocument* shown = memo_.document();
    // The widget deletes a document of its own when it is replaced; one
    // built here belongs to the widget as a child and is deleted here.
    const bool builtBefore = shown->parent() == &memo_;
    // The view stays where it was, as it does when lines are added.
    const int across = memo_.horizontalScrollBar()->value();
    const int down = memo_.verticalScrollBar()->value();
    memo_.setDocument(built.get());
    built.release()->setParent(&memo_);
    memo_.horizontalScrollBar()->setValue(across);
    memo_.verticalScrollBar()->setValue(down);
    if (builtBefore)
        delete shown;
}

void MemoPane::DropHeld()
{
    pending_.clear();
    builder_.reset();
}

void MemoPane::ClearOutput()
{
    DropHeld();
    memo_.clear();
    hasLines_ = false;
}

void MemoPane::AppendOutputLine(std::string_view line)
{
    if (held_) {
        pending_.emplace_back(line);
        return;
    }
    Append(ToQString(line));
}

void MemoPane::AppendOutputLines(const std::vector<std::string>& lines)
{
    if (held_) {
        pending_.insert(pending_.end(), lines.begin(), lines.end());
        return;
    }
    DisabledWhile disabled(memo_);
    if (!lines.empty())
        Append(JoinLines(lines));
}

void MemoPane::ReplaceOutputLines(const std::vector<std::string>& lines)
{
    DropHeld();
    DisabledWhile disabled(memo_);
    memo_.clear();
    hasLines_ = false;
    if (!lines.empty())
        Append(JoinLines(lines));
}

QStringList MemoPane::Lines()
{
    Settle();
    QStringList lines;
    if (!hasLines_)
        return lines;
    for (QTextBlock block = memo_.document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

} // namespace hl::gui
