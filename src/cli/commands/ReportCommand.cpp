// honorledger-cli report FILE: Load Report on FILE, as if the user had chosen
// it in the report file dialog. Prints the "ERROR: Badge " lines and the
// summary.
#include "commands/Commands.h"

#include "CliReportHost.h"
#include "CliSession.h"

#include "badgedb/CharacterReport.h"

namespace hl::cli {

void AddReportCommand(CLI::App& app, CliSession& session, int& status)
{
    auto* cmd = app.add_subcommand("report", "Count one character's badges by type (Load Report)");
    auto file = std::make_shared<std::string>();
    cmd->add_option("FILE", *file, "The character's badge list file")->required();
    cmd->callback([&session, &status, file] {
        status = session.Run([&] {
            CliReportHost host;
            CharacterReport report(session.data, session.pane, host);
            report.LoadReport(*file);
        });
    });
}

} // namespace hl::cli
