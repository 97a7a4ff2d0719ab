// Builds a plain text document on a thread of its own: the text pane's
// lines during a long action, while the action goes on in the user interface
// thread. Taking in a line costs a text document far more than the action's
// own work on it, and the machine has a second core for it.
#pragma once

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QTextDocument;

namespace hl::gui {

class DocumentBuilder {
public:
    // Starts the thread on a new document with `like`'s font, text options
    // and margin, without undo, that starts with `start` (`like`'s raw text:
    // its blocks apart by paragraph separators).
    DocumentBuilder(const QTextDocument& like, QString start);
    // Stops the thread, dropping the document when it was not taken.
    ~DocumentBuilder();
    DocumentBuilder(const DocumentBuilder&) = delete;
    DocumentBuilder& operator=(const DocumentBuilder&) = delete;

    // Appends `text` at the document's end (a "\n" in it starts a block).
    void Add(QString text);
    // Waits until every text added is in and hands the document over.
    std::unique_ptr<QTextDocument> Finish();

private:
    void Run();

    std::unique_ptr<QTextDocument> document_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<QString> queue_;
    bool finishing_ = false;
    std::thread thread_;
};

} // namespace hl::gui
