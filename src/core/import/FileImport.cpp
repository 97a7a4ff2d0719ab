/*
 * Hands one file to the importer for its kind. ImportFile has IdentifyFile tell the kind; a file
 * flagged gzipped is first unpacked into a ScratchFolder and identified again there. ImportChosen
 * then builds a new importer and passes on what the setters have stored by then, so they must be
 * called before ImportFile. The constructor's references are kept, so those objects must outlive
 * this one.
 */
#include "import/FileImport.h"

#include "import/ChatImport.h"
#include "host/EngineError.h"
#include "platform/NativeFile.h"
#include "import/FileKind.h"
#include "savedbuild/BuildFileImport.h"
#include "tracker/TrackerImport.h"
#include "text/FileSystem.h"
#include "tracker/FileContent.h"

#include <atomic>
#include <filesystem>
#include <system_error>

namespace hl {

FileImport::FileImport(BadgeDatabase& data, OutputPane& pane, OrphanOwnerChooser& chooser,
                       const Directories& directories)
    : data_(data), pane_(pane), chooser_(chooser), directories_(directories)
{
}

namespace {

// A folder of its own in the system's temporary folder, removed with all it
// holds when this goes.
class ScratchFolder {
public:
    ScratchFolder()
    {
        // Shared by the whole process, so two imports at once get different numbers; the process
        // id keeps other processes apart: 4120 gives honorledger-unpacked-4120-0, then -1.
        static std::atomic<unsigned> count{0};
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec)
            throw EngineError("Unable to create a temporary folder");
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = base / ("honorledger-unpacked-" + std::to_string(platform::CurrentProcessId()) + "-" + std::to_string(count++));
            // True only when the folder was made just now, so one that already existed is passed
            // over and never removed by the destructor.
            if (std::filesystem::create_directory(path_, ec))
                return;
        }
        throw EngineError("Unable to create a temporary folder in " + QuotedPath(FromFsPath(base)));
    }
    ~ScratchFolder()
    {
        // With an error code, a folder that cannot be removed stays behind instead of throwing out
        // of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

FileKind FileImport::ImportFile(const std::string& path)
{
    const ChosenFile chosen = IdentifyFile(path);
    if (chosen.gzipped) {
        // Unpacked into a file of the same name (the name the journal gives
        // as the badges' source), then read as what it holds.
        ScratchFolder scratch;
        const std::string unpacked = FromFsPath(scratch.Path() / ToFsPath(path).filename());
        UnpackGzipFile(path, unpacked);
        // The import finishes before scratch is destroyed, so the unpacked file exists throughout;
        // the kind returned is that of the contents.
        return ImportChosen(IdentifyFile(unpacked));
    }
    return ImportChosen(chosen);
}

FileKind FileImport::ImportChosen(const ChosenFile& chosen)
{
    const std::string& path = chosen.path;
    switch (chosen.kind) {
    case FileKind::BuildFile: {
        // IdentifyFile gives this kind only when build is filled, so the dereference below holds.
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
        import.SetProgress(progress_);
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
