/*
 * Changes a character's badge list by hand and keeps the journal in step. Mark and Restore both go
 * through Add and differ in the events they note; Unmark is the reverse and returns what Restore
 * needs to undo it. Each action takes the writer lock, reads the list, writes it if something
 * changed, and only then touches the journal. A failed list write therefore throws before the
 * journal is opened, while a journal failure is reported in the result.
 */
#include "badges/HandMarks.h"

#include "host/EngineError.h"
#include "journal/Journal.h"
#include "text/BadgeList.h"
#include "text/BadgeListFile.h"
#include "text/FileSystem.h"
#include "text/WriterLock.h"

#include <chrono>
#include <ctime>
#include <filesystem>

namespace hl {

namespace {

BadgeList ReadListOrNone(const std::string& path)
{
    BadgeList list;
    if (FileExists(path))
        ReadBadgeListFile(path, list);
    return list;
}

// Why the list at `path` could not be written, as far as can be seen.
std::string WhyNotWritten(const std::string& path)
{
    namespace fs = std::filesystem;
    // The error_code overloads keep these checks from throwing, which would replace the write
    // error being explained. They look at the disk after the failure, from the folder inward to
    // the file, and the first obstacle found is named.
    std::error_code ec;
    const fs::path target = ToFsPath(path);
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    if (!fs::exists(folder, ec))
        return "its folder does not exist";
    if (!fs::is_directory(folder, ec))
        return "a file stands where its folder should be";
    const fs::file_status status = fs::status(target, ec);
    // A target that does not exist yet is no obstacle: exists() is false for it and both file
    // checks are passed over.
    if (fs::exists(status) && !fs::is_regular_file(status))
        return "it is no regular file";
    if (fs::exists(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none)
        return "the file is read-only";
    return "the folder or the disk refused the write";
}

// Writes the list through the file layer; the error names the file and why.
void WriteList(const std::string& path, const BadgeList& list)
{
    try {
        WriteBadgeListFile(path, list);
    } catch (const EngineError& e) {
        // Rethrown as the same type, so callers that catch EngineError see the first message with
        // the reason added.
        throw EngineError(std::string(e.what()) + ": " + WhyNotWritten(path));
    }
}

} // namespace

std::string LocalTimeNow()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
#ifdef _WIN32
    // The two platforms take these arguments in opposite order.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32];
    // strftime returns 0 when the text does not fit, and the buffer's content is then unspecified,
    // so empty text is returned. The usual form needs 20 bytes with its terminator.
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0)
        return {};
    return text;
}

HandMarks::HandMarks(std::string outputDirectory, LockWaitNotice* notice)
    : outputDirectory_(std::move(outputDirectory)), notice_(notice)
{
}

MarkResult HandMarks::Mark(const std::string& listPath, const std::vector<std::string>& entries,
                           const std::string& when)
{
    return Add(listPath, entries, nullptr, when);
}

MarkResult HandMarks::Restore(const std::string& listPath, const MarkResult& unmarked)
{
    // The time stays empty because it is used only when Add makes its own events; the restored
    // ones carry theirs.
    return Add(listPath, unmarked.entries, &unmarked.events, {});
}

MarkResult HandMarks::Add(const std::string& listPath, const std::vector<std::string>& entries,
                          const std::vector<JournalEvent>* events, const std::string& when)
{
    // Held until the method returns. It must come before the list is read, or another writer's
    // change between the read and the write would be lost.
    WriterLock lock(WriterLock::ForOutputDirectory(outputDirectory_), notice_);
    BadgeList list = ReadListOrNone(listPath);
    MarkResult result;
    // Add tells whether the entry was new, so entries already held, or repeated in the request,
    // are neither reported nor noted again.
    for (const auto& entry : entries)
        if (list.Add(entry))
            result.entries.push_back(entry);
    if (result.entries.empty())
        return result;
    WriteList(listPath, list);
    const std::string listFile = JournalListFile(outputDirectory_, listPath);
    if (events == nullptr) {
        for (const auto& entry : result.entries)
            result.events.push_back({listFile, entry, when, JournalHow::ByHand, {}});
    } else {
        // The events of the undone unmark go back as they were, with their own times and kinds,
        // instead of becoming new marks by hand.
        result.events = *events;
    }
    if (result.events.empty())
        return result;
    try {
        Journal journal(outputDirectory_, Journal::Access::Write);
        // The events are recorded between Begin and Commit, so they are written as one
        // transaction.
        journal.Begin();
        for (const auto& event : result.events)
            journal.Record(event, Journal::Seen::Noted);
        journal.Commit();
    } catch (const EngineError& e) {
        // The list is already written at this point, so the failure is passed on as text rather
        // than thrown, and the mark stands.
        result.journalProblem = e.what();
    }
    return result;
}

MarkResult HandMarks::Unmark(const std::string& listPath, const std::vector<std::string>& entries)
{
    WriterLock lock(WriterLock::ForOutputDirectory(outputDirectory_), notice_);
    MarkResult result;
    if (!FileExists(listPath))
        return result;
    BadgeList list;
    ReadBadgeListFile(listPath, list);
    std::vector<std::string> kept;
    for (const auto& held : list.Entries()) {
        bool out = false;
        for (const auto& entry : entries)
            out = out || FoldCase(held) == FoldCase(entry);
        (out ? result.entries : kept).push_back(held);
    }
    if (result.entries.empty())
        return result;
    BadgeList remaining;
    remaining.Assign(kept);
    WriteList(listPath, remaining);
    const std::string listFile = JournalListFile(outputDirectory_, listPath);
    try {
        // Without a journal there is nothing to forget, so none is opened for writing.
        if (FileExists(JournalPath(outputDirectory_))) {
            Journal journal(outputDirectory_, Journal::Access::Write);
            journal.Begin();
            for (const auto& entry : result.entries) {
                auto forgotten = journal.Forget(listFile, entry);
                // The forgotten events are collected so that Restore can put them back.
                result.events.insert(result.events.end(), forgotten.begin(), forgotten.end());
            }
            journal.Commit();
        }
    } catch (const EngineError& e) {
        result.journalProblem = e.what();
    }
    return result;
}

} // namespace hl
