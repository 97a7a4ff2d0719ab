// The characters an export for the tracker can take: every badge list of the
// output directory (as the orphan selector and the Characters window list
// them), each with the name the game prints and the archetype and origin a
// build save file gave, where the journal of the output directory knows them.
#pragma once

#include <string>
#include <vector>

namespace hl {

struct ExportedCharacter {
    std::string listName;      // as the Characters window lists it
    std::string path;          // the list file
    std::string printedName;   // as the game prints it; the list name when not known
    std::string archetype;     // "Class_Arachnos_Soldier", "" when not known
    std::string origin;        // "Natural", "" when not known
    // From the journal's character store, "" when not known (JournalCharacter).
    std::string morality;
    std::string world;
    std::string sex;
    std::string server;
};

std::vector<ExportedCharacter> CharactersForExport(const std::string& outputDirectory);

} // namespace hl
