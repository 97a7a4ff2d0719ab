#include "tracker/ExportedCharacters.h"

#include "lists/CharacterFiles.h"

namespace hl {

std::vector<ExportedCharacter> CharactersForExport(const std::string& outputDirectory)
{
    std::vector<ExportedCharacter> characters;
    for (auto& file : ListCharacterFiles(outputDirectory)) {
        ExportedCharacter& character = characters.emplace_back();
        character.printedName = file.name;
        character.listName = std::move(file.name);
        character.path = std::move(file.path);
    }
    return characters;
}

} // namespace hl
