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
    // The list kept is used again only while it is still exactly what the
    // file holds (an import that ended with an error may have left badges
    // in it that were never saved).
    if (!known.bytes || *known.bytes != bytes || JoinWithCrLf(known.list.Entries()) != bytes) {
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
