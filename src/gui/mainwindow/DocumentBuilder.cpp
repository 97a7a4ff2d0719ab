/*
 * Texts pass from the caller through a locked queue to one worker thread, which appends them to
 * the document in the order added. The document itself has no lock: the worker alone touches it
 * from its start until the join in Finish.
 */
#include "mainwindow/DocumentBuilder.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>

#include <utility>

namespace hl::gui {

namespace {

void AppendText(QTextDocument& document, const QString& text)
{
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    // The last block before the insert, as the text continues it: "a\nb" added to "x" gives "xa"
    // and "b", and the loop below visits both.
    QTextBlock block = cursor.block();
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    // Each new block's layout object made here, not in the user interface
    // thread when the pane takes the document (it is laid out there).
    for (; block.isValid(); block = block.next())
        block.layout();
}

} // namespace

DocumentBuilder::DocumentBuilder(const QTextDocument& like, QString start) : document_(std::make_unique<QTextDocument>())
{
    document_->setUndoRedoEnabled(false);
    document_->setDefaultFont(like.defaultFont());
    document_->setDefaultTextOption(like.defaultTextOption());
    document_->setDocumentMargin(like.documentMargin());
    if (!start.isEmpty())
        queue_.push_back(std::move(start));
    // Started last, since Run uses the document and queue set up above without further waiting.
    thread_ = std::thread([this] { Run(); });
}

DocumentBuilder::~DocumentBuilder()
{
    {
        const std::lock_guard lock(mutex_);
        queue_.clear();   // what was not taken in yet is dropped
        finishing_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void DocumentBuilder::Add(QString text)
{
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(text));
    }
    wake_.notify_one();
}

std::unique_ptr<QTextDocument> DocumentBuilder::Finish()
{
    {
        const std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    wake_.notify_one();
    // Call once, after the last Add; the destructor then finds no thread to join.
    thread_.join();
    return std::move(document_);
}

void DocumentBuilder::Run()
{
    for (;;) {
        std::vector<QString> texts;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return !queue_.empty() || finishing_; });
            // Empty here means finishing_ is set, so Finish loses no queued text.
            if (queue_.empty())
                return;
            // Takes the whole batch, so Add need not wait while it is inserted.
            texts.swap(queue_);
        }
        for (const QString& text : texts)
            AppendText(*document_, text);
    }
}

} // namespace hl::gui
