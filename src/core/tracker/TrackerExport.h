// Takes characters' badge lists to the web tracker: one version 2 export
// (see TrackerFile.h) holding each chosen character with {"owned": true}
// for every entry of its list that maps to a content package key, gzipped
// when the file name ends in ".gz". No character "key" is written, so the
// tracker merges each character into its own of the same name and never
// replaces one. The file is written whole and atomically.
#pragma once

#include "tracker/ExportedCharacters.h"

#include <string>
#include <vector>

namespace hl {

class BadgeDatabase;
class OutputPane;
struct Directories;

class TrackerExport {
public:
    TrackerExport(BadgeDatabase& data, OutputPane& pane, const Directories& directories);

    struct Result {
        size_t characters = 0;
        size_t badges = 0;
        size_t withoutKey = 0;   // list entries that map to no key
    };

    // Clears the pane and writes the lists of `characters` (names as the
    // Characters window lists them, or as the game prints them, letter case
    // ignored; every list when empty) to `fileName`. The pane names each
    // entry without a key ("NAME: no badge key for "ENTRY""), a line per
    // character and one for the file. Throws EngineError before anything is
    // written when a name has no list, there is no list at all, or a list
    // cannot be read; "Unable to create file" when the file cannot be written.
    Result ExportFile(const std::string& fileName, const std::vector<std::string>& characters);
    // The same for the characters whose list files are at `listPaths` (as
    // the Characters window's rows give them; every list when empty).
    Result ExportListFiles(const std::string& fileName, const std::vector<std::string>& listPaths);

private:
    Result Write(const std::string& fileName, const std::vector<ExportedCharacter>& chosen);

    BadgeDatabase& data_;
    OutputPane& pane_;
    const Directories& directories_;
};

} // namespace hl
