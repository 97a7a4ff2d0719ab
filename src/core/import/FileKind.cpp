#include "import/FileKind.h"

namespace hl {

ChosenFile IdentifyFile(const std::string& path)
{
    ChosenFile chosen{path, FileKind::ChatLog, ReadIfBuildFile(path)};
    if (chosen.build)
        chosen.kind = FileKind::BuildFile;
    return chosen;
}

} // namespace hl
