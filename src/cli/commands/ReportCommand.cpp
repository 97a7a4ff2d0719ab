// honorledger-cli report FILE: Load Report on FILE, as if the user had chosen
// it in the report file dialog. Prints the "ERROR: Badge " lines and the
// summary; with --csv, the counts as CSV instead.
#include "commands/Commands.h"

#include "CliReportHost.h"
#include "CliSession.h"

#include "badgedb/CharacterReport.h"
#include "roster/RosterTables.h"

namespace hl::cli {

void AddReportCommand(CLI::App& app, CliSession& session, int& status)
{
    auto* cmd = app.add_subcommand("report", "Count one character's badges by type (Load Report)");
    auto file = std::make_shared<std::string>();
    auto csv = std::make_shared<bool>(false);
    cmd->add_option("FILE", *file, "The character's badge list file")->required();
    cmd->add_flag("--csv", *csv, "Print the counts as CSV (RFC 4180, UTF-8)");
    cmd->callback([&session, &status, file, csv] {
        status = session.Run([&] {
            CliReportHost host;
            CharacterReport report(session.data, session.pane, host);
            report.LoadReport(*file);
            if (*csv)
                session.rawOutput = CsvText(ReportTable(report, host.Caption(), session.data));
        });
    });
}

} // namespace hl::cli
