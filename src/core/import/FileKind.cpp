#include "import/FileKind.h"

#include "platform/InputFile.h"
#include "text/FileSystem.h"
#include "tracker/TrackerFile.h"

namespace hl {

namespace {

// The first bytes of the file at `path` (white space and a byte-order mark
// before a "{" or "BADGER|" included); empty when it cannot be read.
std::string HeadOf(const std::string& path)
{
    try {
        if (!RegularFileExists(path))
            return {};
    } catch (const std::exception&) {
        return {};
    }
    platform::InputFile in(path);
    if (!in)
        return {};
    std::string head;
    char c;
    while (head.size() < 4096 && in.get(c)) {
        head += c;
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && head.size() >= 16)
            break;
    }
    return head;
}

} // namespace

ChosenFile IdentifyFile(const std::string& path)
{
    if (LooksLikeTrackerFile(HeadOf(path)))
        return ChosenFile{path, FileKind::TrackerExport, std::nullopt};
    ChosenFile chosen{path, FileKind::ChatLog, ReadIfBuildFile(path)};
    if (chosen.build)
        chosen.kind = FileKind::BuildFile;
    return chosen;
}

} // namespace hl
