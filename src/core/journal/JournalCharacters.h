// The characters the journal knows: the store that other features read the
// printed name and the build of a character from (the export to the web
// tracker, the roster, the Characters window).
#pragma once
#include <string>
#include <vector>
namespace hl {
struct JournalCharacter {
    std::string listFile;      // the badge list's file name, relative to the output directory ("Night Owl.txt")
    std::string printedName;   // the name as the game prints it ("Night Owl"), "" when not known
    std::string archetype;     // as a build export gives it ("Class_Arachnos_Soldier"), "" when not known
    std::string origin;        // as a build export gives it ("Natural"), "" when not known
    int level = 0;             // 0 when not known
    std::string firstSeen;     // "YYYY-MM-DD HH:MM:SS", "" when not known
    std::string lastSeen;      // likewise
    std::string morality;      // "hero", "vigilante", "villain", "rogue", "resistance", "loyalist"; "" when not known
    std::string world;         // the world the character was made in: "primal" or "praetorian" (a tracker's
                               // "origin"); "" when not known
    std::string sex;           // "M" or "F"; "" when not known
    std::string server;        // the game server ("Excelsior"); "" when not known
};
// What is known of a character beyond its badges (JournalCharacter's
// fields of the same names); an empty text is not known.
struct CharacterProfile {
    std::string morality;
    std::string world;
    std::string sex;
    std::string server;
    bool Empty() const { return morality.empty() && world.empty() && sex.empty() && server.empty(); }
};
// Every character the journal of `outputDirectory` knows, sorted by listFile
// (an empty text: the current directory's, as for the lists).
// No journal file, or one that cannot be read: an empty list (never throws;
// readers such as the export fall back to the list file names).
std::vector<JournalCharacter> ReadJournalCharacters(const std::string& outputDirectory);
} // namespace hl
