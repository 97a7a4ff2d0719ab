/*
 * Tells a file's kind by testing for a tracker export, then gzip, then a build file, with chat log
 * as the fallback.
 */
#include "import/FileKind.h"

#include "tracker/FileContent.h"
#include "tracker/TrackerFile.h"

namespace hl {

ChosenFile IdentifyFile(const std::string& path)
{
    bool gzipped = false;
    const std::string head = ContentHead(path, &gzipped);
    if (LooksLikeTrackerFile(head) || (gzipped && head.empty()))
        return ChosenFile{path, FileKind::TrackerExport, std::nullopt};
    // The last value sets gzipped, on which ImportFile unpacks.
    if (gzipped)
        return ChosenFile{path, FileKind::ChatLog, std::nullopt, true};
    ChosenFile chosen{path, FileKind::ChatLog, ReadIfBuildFile(path)};
    if (chosen.build)
        chosen.kind = FileKind::BuildFile;
    return chosen;
}

} // namespace hl
