// The badge list files that the imports read and write, kept in memory for a
// whole action (a parse, a scan, giving orphans). Within one action a list
// is read once, a character switch costs a look-up (no read, no sort, no
// write, no copy), and every list that was current is written once, when the
// action saves its lists. Across actions each list keeps the bytes its file
// held: a list is re-sorted only when its file changed meanwhile, and a
// write that would put back the very bytes the file holds is skipped.
#pragma once

#include "text/BadgeList.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace hl {

class ImportedLists {
public:
    struct ListFile {
        BadgeList list;
        // Whether the file exists, or will when this action saves it.
        bool found = false;

    private:
        friend class ImportedLists;
        std::string path;
        std::optional<std::string> bytes;   // the file's content when last read or written
        bool matchesBytes = false;          // the list is what `bytes` hold
        unsigned action = 0;                // the action that last read it
        bool toSave = false;
    };

    // Starts an action (called with the writer lock just taken): lists kept
    // from before are checked against their files again when next loaded.
    void BeginAction();

    // The list of the file at `path`: as this action holds it, else read
    // from the file (sorted with the badge list rule), or empty when there
    // is no file and `mustExist` is false. Throws "Unable to open file" like
    // any read. The entry stays owned here and valid until this object goes.
    ListFile& Load(const std::string& path, bool mustExist = true);

    // The list will be written when the action saves its lists.
    void WillSave(ListFile& file);

    // Writes every list marked with WillSave since the last call, once, in
    // the order they were first marked (a list whose file already holds its
    // bytes is left in place). When one cannot be written the others are
    // written all the same; then the first error is thrown ("Unable to
    // create file").
    void SaveChanged();
    // The same, every error returned (one line each, in the order of the
    // lists) rather than the first thrown.
    std::vector<std::string> SaveChangedReportingAll();

    // Whether SaveChanged writes its lists with the flushes gathered
    // (WriteFilesAtomically: each list still whole, by temporary and
    // rename, all on the disk when it returns) rather than one by one.
    void SetGatherFlushes(bool gather) { gatherFlushes_ = gather; }

    // Lets go of every list kept (none may be waiting to be saved): the
    // next Load reads its file again. For an action that meets each list
    // once and need not keep them all.
    void Forget();

    // Told, at the end of each SaveChanged (before its error is thrown),
    // the paths of the lists that are in their files as the action holds
    // them (written, or holding those bytes already): what the journal
    // records of them may go in now.
    using SavedObserver = std::function<void(const std::vector<std::string>& paths)>;
    void SetSavedObserver(SavedObserver observer) { savedObserver_ = std::move(observer); }

private:
    std::unordered_map<std::string, ListFile> known_;
    std::vector<ListFile*> toSave_;
    unsigned action_ = 1;
    bool gatherFlushes_ = false;
    SavedObserver savedObserver_;
};

} // namespace hl
