#include "chatlog/ImportedLists.h"

#include "text/FileSystem.h"
#include "text/TextLines.h"

namespace hl {

BadgeList& ImportedLists::Load(const std::string& path, bool mustExist)
{
    Known& known = known_[path];
    if (!mustExist && !FileExists(path)) {
        known.bytes.reset();
        known.list.Clear();
        return known.list;
    }
    std::string bytes = ReadWholeFile(path);
    if (!known.bytes || *known.bytes != bytes) {
        known.list.Assign(SplitLines(bytes));
        known.bytes = std::move(bytes);
    }
    return known.list;
}

void ImportedLists::Save(const std::string& path, BadgeList& list)
{
    std::string content = JoinWithCrLf(list.Entries());
    Known& known = known_[path];
    if (&known.list != &list)
        known.list = list;
    if (known.bytes && *known.bytes == content && FileExists(path) && ReadWholeFile(path) == content)
        return;
    WriteFileAtomically(path, content);
    known.bytes = std::move(content);
}

} // namespace hl
