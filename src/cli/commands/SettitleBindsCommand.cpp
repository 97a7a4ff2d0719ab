// honorledger-cli settitle-binds FILE: writes the set-title bind file, which
// selects every badge title of ./default.sqlite in turn when the game loads
// it with /bind_load_file, so that the chat log records every badge the
// character owns as title lines for the import. No key is bound.
#include "commands/Commands.h"

#include "CliSession.h"

#include "badgedb/SettitleBinds.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"

namespace hl::cli {

void AddSettitleBindsCommand(CLI::App& app, CliSession& session, int& status)
{
    auto* cmd = app.add_subcommand(
        "settitle-binds", "Write a bind file that selects every badge title of the badge database in turn");
    auto file = std::make_shared<std::string>();
    cmd->add_option("FILE", *file, "The bind file to write (replaced whole)")->required();
    cmd->callback([&session, &status, file] {
        status = session.Run([&] {
            session.data.OpenDatabase();
            const std::vector<long long> ids = ReadSetTitleIds(session.data);
            session.data.CloseDatabase();
            const std::vector<std::string> lines = SettitleBindLines(ids);
            WriteFileAtomically(*file, JoinWithCrLf(lines));
            session.pane.AppendOutputLine("Wrote " + std::to_string(ids.size()) + " badge titles in "
                                          + std::to_string(lines.size()) + " lines to " + *file);
        });
    });
}

} // namespace hl::cli
