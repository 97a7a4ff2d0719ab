#include "import/FileImport.h"

#include "chatlog/ChatImport.h"
#include "import/FileKind.h"
#include "savedbuild/BuildFileImport.h"

namespace hl {

FileImport::FileImport(BadgeDatabase& data, OutputPane& pane, OrphanOwnerChooser& chooser,
                       const Directories& directories)
    : data_(data), pane_(pane), chooser_(chooser), directories_(directories)
{
}

void FileImport::ImportFile(const std::string& path)
{
    const ChosenFile chosen = IdentifyFile(path);
    switch (chosen.kind) {
    case FileKind::BuildFile: {
        BuildFileImport import(data_, pane_, directories_);
        import.SetLockWaitNotice(notice_);
        import.Import(*chosen.build);
        return;
    }
    case FileKind::ChatLog: {
        ChatImport import(data_, pane_, chooser_, directories_);
        import.SetLockWaitNotice(notice_);
        import.ParseChatFile(path);
        return;
    }
    }
}

} // namespace hl
