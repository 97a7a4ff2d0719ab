// The roster, the "who needs" answers, the character report and the badge
// type listings as tables for spreadsheets.
#pragma once

#include "roster/Roster.h"
#include "roster/WhoNeeds.h"
#include "text/Csv.h"

#include <string>

namespace hl {

class BadgeDatabase;
class CharacterReport;

// Character, Total, a count per type, a share (percent) per type, Unknown,
// Last changed, File, Problem (why the list could not be read).
CsvTable RosterTable(const Roster& roster);
// Badge, Character, Has it: "no" rows first, then "yes", then "unreadable".
CsvTable BadgeHoldersTable(const Roster& roster, const std::vector<BadgeHolders>& answers);
// Zone, Character, Badge, Type, Place: one row per badge a character lacks.
CsvTable ZoneNeedsTable(const Roster& roster, const ZoneNeeds& answer);

// The loaded report's counts: Character, Type, Count, In database (the
// distinct display names of that type); the first row is the total.
CsvTable ReportTable(CharacterReport& report, const std::string& character, BadgeDatabase& data);
// What the badge type list's entry `index` shows for the loaded report, as
// a table: the report's counts for index 0, otherwise the missing badges.
CsvTable BadgeTypeTable(CharacterReport& report, int index, const std::string& character, BadgeDatabase& data);

} // namespace hl
