/*
 * Joins two sources: the character files found in the output directory decide which characters
 * appear and in what order, and the journal only adds details to them. A journal entry without a
 * listed file is therefore left out, and a file the journal does not know keeps its list name and
 * empty details.
 */
#include "tracker/ExportedCharacters.h"

#include "journal/JournalCharacters.h"
#include "lists/CharacterFiles.h"
#include "text/FileSystem.h"

#include <unordered_map>

namespace hl {

std::vector<ExportedCharacter> CharactersForExport(const std::string& outputDirectory)
{
    // What the journal knows, by the list file as it names it: the path
    // below the output directory.
    std::unordered_map<std::string, JournalCharacter> known;
    // emplace keeps the first entry when two name the same list file.
    for (auto& character : ReadJournalCharacters(outputDirectory))
        known.emplace(character.listFile, std::move(character));
    const std::string directory = WithTrailingSeparator(outputDirectory);

    std::vector<ExportedCharacter> characters;
    for (auto& file : ListCharacterFiles(outputDirectory)) {
        ExportedCharacter& character = characters.emplace_back();
        // Copied before the next line moves the name away.
        character.printedName = file.name;
        character.listName = std::move(file.name);
        character.path = std::move(file.path);
        if (directory.empty() || !character.path.starts_with(directory))
            continue;
        // With "out/" as directory, "out/a.txt" is looked up as "a.txt".
        const auto it = known.find(character.path.substr(directory.size()));
        if (it == known.end())
            continue;
        if (!it->second.printedName.empty())
            character.printedName = it->second.printedName;
        character.archetype = it->second.archetype;
        character.origin = it->second.origin;
        character.morality = it->second.morality;
        character.world = it->second.world;
        character.sex = it->second.sex;
        character.server = it->second.server;
    }
    return characters;
}

} // namespace hl
