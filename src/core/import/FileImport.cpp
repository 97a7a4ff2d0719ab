#include "import/FileImport.h"

#include "chatlog/ChatImport.h"
#include "import/FileKind.h"
#include "savedbuild/BuildFileImport.h"
#include "tracker/TrackerImport.h"
#include "text/FileSystem.h"

namespace hl {

FileImport::FileImport(BadgeDatabase& data, OutputPane& pane, OrphanOwnerChooser& chooser,
                       const Directories& directories)
    : data_(data), pane_(pane), chooser_(chooser), directories_(directories)
{
}

FileKind FileImport::ImportFile(const std::string& path)
{
    const ChosenFile chosen = IdentifyFile(path);
    switch (chosen.kind) {
    case FileKind::BuildFile: {
        BuildFileImport import(data_, pane_, directories_);
        import.SetLockWaitNotice(notice_);
        import.SetTally(tally_);
        import.Import(*chosen.build, FromFsPath(ToFsPath(path).filename()));
        break;
    }
    case FileKind::TrackerExport: {
        TrackerImport import(data_, pane_, directories_);
        import.SetLockWaitNotice(notice_);
        import.SetTally(tally_);
        import.ImportFile(path);
        break;
    }
    case FileKind::ChatLog: {
        ChatImport import(data_, pane_, chooser_, directories_);
        import.SetLockWaitNotice(notice_);
        import.SetTally(tally_);
        import.ParseChatFile(path);
        break;
    }
    }
    return chosen.kind;
}

} // namespace hl
