// honorledger-cli missing FILE TYPE: Load Report on FILE, then choose TYPE in
// the badge type list. Prints what the list's choice shows: the summary again
// for "Select Badge Type", otherwise the badges of that type the character
// lacks. With --csv, the same as CSV.
#include "commands/Commands.h"

#include "CliReportHost.h"
#include "CliSession.h"

#include "badgedb/CharacterReport.h"
#include "roster/RosterTables.h"

#include <algorithm>

namespace hl::cli {

void AddMissingCommand(CLI::App& app, CliSession& session, int& status)
{
    auto* cmd = app.add_subcommand("missing", "List the badges of one type that a character lacks");
    auto file = std::make_shared<std::string>();
    auto type = std::make_shared<std::string>();
    const std::vector<std::string> choices(BadgeTypeChoices.begin(), BadgeTypeChoices.end());
    cmd->add_option("FILE", *file, "The character's badge list file")->required();
    cmd->add_option("TYPE", *type, "An entry of the badge type list (quote the ones with a blank)")
        ->required()
        ->check(CLI::IsMember(choices));
    auto csv = std::make_shared<bool>(false);
    cmd->add_flag("--csv", *csv, "Print the listing as CSV (RFC 4180, UTF-8)");
    cmd->callback([&session, &status, file, type, csv] {
        const auto at = std::find(BadgeTypeChoices.begin(), BadgeTypeChoices.end(), *type);
        const int index = static_cast<int>(at - BadgeTypeChoices.begin());
        status = session.Run([&] {
            CliReportHost host;
            CharacterReport report(session.data, session.pane, host);
            report.LoadReport(*file);
            if (*csv)
                session.rawOutput = CsvText(BadgeTypeTable(report, index, host.Caption(), session.data));
            else
                report.ShowBadgeType(index);
        });
    });
}

} // namespace hl::cli
