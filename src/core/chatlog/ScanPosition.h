// Where the last scan (or the watch) stopped in a chat log directory: the
// date of the chat log it read last, and the character current at the end
// of that log ("lasthero") and at its start ("starthero"), both in the
// badge list file-name form. The next scan, and a watch that starts, read
// that log again from its start as it was read then, so the game's
// half-written last line and a character carried over midnight come out the
// same however often it is read.
//
// Every chat log directory has its own position (a game account's logs have
// nothing to do with another's). The program's own keys ("lastyear",
// "lastmonth", "lastday", "lasthero", "starthero") hold the position of the
// stored "ChatLogDirectory" (of the directory in force when none is stored),
// as they always did; every other directory's position is an entry of the
// section "ScanPositions", its key the directory and its value
// "YEAR,MONTH,DAY,LASTHERO,STARTHERO" (no comma is part of a name in the
// file-name form). A directory that has no position yet is read from its
// oldest chat log with no character.
#pragma once

#include "chatlog/LogDate.h"

#include <string>

namespace hl {

class IniImage;

struct ScanPosition {
    LogDate date;
    std::string hero;
    std::string startHero;
};

// A position as the settings file holds it, and the pane line that says it
// could not be read (a hand-edited date that is no date, an entry of another
// form); the position is then none, and the directory is read from its
// oldest chat log.
struct StoredScanPosition {
    ScanPosition position;
    std::string damage;
};

// The directory whose position the program's own keys hold: the stored
// "ChatLogDirectory", or `inForce` (the first directory in force) when the
// file holds none.
std::string OwnKeysDirectory(const IniImage& image, const std::string& inForce);

// The stored position of `directory`, `ownKeysDirectory` being the one the
// program's own keys belong to.
StoredScanPosition FolderScanPosition(const IniImage& image, const std::string& ownKeysDirectory,
                                      const std::string& directory);
// Sets the position of `directory` in the image.
void SetFolderScanPosition(IniImage& image, const std::string& ownKeysDirectory, const std::string& directory,
                           const ScanPosition& position);

// The stored first chat log directory becomes `after` (from `before`): the
// program's own keys, which held the position of `before`, now hold that of
// `after` (none when it has none yet), and `before` keeps its position as an
// entry of its own. Nothing changes when both name one folder, or when
// `before` is empty (keys that no stored folder owned stay the keys).
void MoveOwnKeysTo(IniImage& image, const std::string& before, const std::string& after);

// The character a chat log dated `fileDate` starts with, `carried` being the
// one the log before it left current: a log of the stored date starts as it
// started when it was read last (`readLast`: it is that log) or with none (an
// earlier log of that day); a log of another day with `carried`.
std::string FileStartHero(const ScanPosition& stored, const LogDate& fileDate, bool readLast, std::string carried);

} // namespace hl
