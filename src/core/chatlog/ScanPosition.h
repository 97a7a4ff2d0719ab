// Where the last scan (or the watch) stopped, as the settings file keeps it:
// the date of the chat log it read last ("lastyear", "lastmonth", "lastday"),
// and the character current at the end of that log ("lasthero") and at its
// start ("starthero"), both in the badge list file-name form. The next scan,
// and a watch that starts, read that log again from its start as it was read
// then, so the game's half-written last line and a character carried over
// midnight come out the same however often it is read.
#pragma once

#include "chatlog/LogDate.h"

#include <string>

namespace hl {

class SettingsStore;

struct ScanPosition {
    LogDate date;
    std::string hero;
    std::string startHero;
};

// The stored position (2000-01-01 and no characters where keys are missing).
ScanPosition ReadScanPosition(const SettingsStore& settings);
// Stores `position`: the five keys in one rewrite of the settings file, so
// that no crash leaves it half new.
void WriteScanPosition(SettingsStore& settings, const ScanPosition& position);

// The character a chat log dated `fileDate` starts with, `carried` being the
// one the log before it left current: a log of the stored date starts as it
// started when it was read last (`readLast`: it is that log) or with none (an
// earlier log of that day); a log of another day with `carried`.
std::string FileStartHero(const ScanPosition& stored, const LogDate& fileDate, bool readLast, std::string carried);

} // namespace hl
