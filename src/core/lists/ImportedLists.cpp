#include "lists/ImportedLists.h"

#include "host/EngineError.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"

namespace hl {

void ImportedLists::BeginAction() { ++action_; }

ImportedLists::ListFile& ImportedLists::Load(const std::string& path, bool mustExist)
{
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
    if (!file.toSave) {
        file.toSave = true;
        toSave_.push_back(&file);
    }
}

void ImportedLists::SaveChanged()
{
    std::optional<EngineError> firstError;
    std::vector<ListFile*> files;
    files.swap(toSave_);
    std::vector<std::string> saved;
    for (ListFile* file : files) {
        file->toSave = false;
        std::string content = JoinWithCrLf(file->list.Entries());
        if (file->bytes && *file->bytes == content) {
            file->matchesBytes = true;
            saved.push_back(file->path);
            continue;
        }
        try {
            WriteFileAtomically(file->path, content);
            file->bytes = std::move(content);
            file->matchesBytes = true;
            saved.push_back(file->path);
        } catch (const EngineError& e) {
            // Not written: the file is whatever it was; the list is looked
            // at afresh when next loaded.
            file->action = 0;
            if (!firstError)
                firstError = e;
        }
    }
    if (savedObserver_ && !saved.empty())
        savedObserver_(saved);
    if (firstError)
        throw *firstError;
}

} // namespace hl
