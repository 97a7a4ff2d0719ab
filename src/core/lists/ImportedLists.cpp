/*
 * Keeps badge lists in memory so that a list is parsed and written only when needed. Load fills an
 * entry of known_, WillSave queues it before its list is changed, and the save works through the
 * queue and hands the paths that went in to the observer. Two marks steer this: action tells
 * whether the entry was checked in the current action, matchesBytes whether the list still equals
 * the bytes kept.
 */
#include "lists/ImportedLists.h"

#include "host/EngineError.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"

namespace hl {

void ImportedLists::BeginAction() { ++action_; }

ImportedLists::ListFile& ImportedLists::Load(const std::string& path, bool mustExist)
{
    // Entries of an unordered_map stay in place when it grows, so references given out here and
    // the pointers in toSave_ hold until Forget.
    auto [it, added] = known_.try_emplace(path);
    ListFile& file = it->second;
    if (added)
        file.path = path;
    if (file.action == action_)
        return file;
    if (!mustExist && !FileExists(path)) {
        file.bytes.reset();
        file.list.Clear();
        file.matchesBytes = true;
        file.found = file.toSave;
        file.action = action_;
        return file;
    }
    // A throw here leaves action unchanged, so the next Load tries the file again.
    std::string bytes = ReadWholeFile(path);
    // The list kept is used again only while the file still holds exactly
    // the bytes it came from (or was written from).
    if (!file.matchesBytes || !file.bytes || *file.bytes != bytes) {
        file.list.Assign(SplitLines(bytes));
        file.bytes = std::move(bytes);
        file.matchesBytes = true;
    }
    file.found = true;
    file.action = action_;
    return file;
}

void ImportedLists::WillSave(ListFile& file)
{
    // Badges are added to the list from here on.
    file.matchesBytes = false;
    file.found = true;
    // The flag keeps a list marked many times from being queued twice.
    if (!file.toSave) {
        file.toSave = true;
        toSave_.push_back(&file);
    }
}

void ImportedLists::SaveChanged()
{
    const std::vector<std::string> errors = SaveChangedReportingAll();
    if (!errors.empty())
        throw EngineError(errors.front());
}

std::vector<std::string> ImportedLists::SaveChangedReportingAll()
{
    std::vector<std::string> errors;
    std::vector<ListFile*> files;
    // The queue is emptied first, so a list marked by the observer below waits for the next save.
    files.swap(toSave_);
    std::vector<std::string> saved;
    std::vector<ListFile*> toWrite;
    std::vector<std::string> contents;
    toWrite.reserve(files.size());
    contents.reserve(files.size());
    for (ListFile* file : files) {
        file->toSave = false;
        std::string content = JoinWithCrLf(file->list.Entries());
        // An unchanged list needs no write but still counts as saved, so the observer hears of it
        // too.
        if (file->bytes && *file->bytes == content) {
            file->matchesBytes = true;
            saved.push_back(file->path);
            continue;
        }
        toWrite.push_back(file);
        contents.push_back(std::move(content));
    }
    // One place per list in toWrite; an empty text means the write succeeded.
    std::vector<std::string> writeErrors(toWrite.size());
    if (gatherFlushes_) {
        std::vector<FileToWrite> batch;
        batch.reserve(toWrite.size());
        for (size_t i = 0; i < toWrite.size(); ++i)
            batch.push_back({toWrite[i]->path, contents[i]});
        writeErrors = WriteFilesAtomically(batch);
    } else {
        for (size_t i = 0; i < toWrite.size(); ++i) {
            try {
                WriteFileAtomically(toWrite[i]->path, contents[i]);
            } catch (const EngineError& e) {
                writeErrors[i] = e.what();
            }
        }
    }
    for (size_t i = 0; i < toWrite.size(); ++i) {
        ListFile* file = toWrite[i];
        if (writeErrors[i].empty()) {
            file->bytes = std::move(contents[i]);
            file->matchesBytes = true;
            saved.push_back(file->path);
        } else {
            // Not written: the file is whatever it was; the list is looked
            // at afresh when next loaded.
            file->action = 0;
            errors.push_back(std::move(writeErrors[i]));
        }
    }
    if (savedObserver_ && !saved.empty())
        savedObserver_(saved);
    return errors;
}

void ImportedLists::Forget()
{
    // These pointers lead into known_, so they must go with it.
    toSave_.clear();
    known_.clear();
}

} // namespace hl
