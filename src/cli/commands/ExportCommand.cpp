// honorledger-cli export FILE [CHARACTER...]: the characters' badge lists
// (every list when no character is named) as one character export of the
// web tracker Badger, which its import takes; gzipped when FILE ends in ".gz".
#include "commands/Commands.h"

#include "CliSession.h"

#include "tracker/TrackerExport.h"

namespace hl::cli {

void AddExportCommand(CLI::App& app, CliSession& session, int& status)
{
    auto* cmd = app.add_subcommand("export", "Write characters' badge lists as a character export for the web tracker Badger");
    auto file = std::make_shared<std::string>();
    auto characters = std::make_shared<std::vector<std::string>>();
    cmd->add_option("FILE", *file, "The export to write: gzipped when it ends in .gz (as Badger writes them), else plain JSON")
        ->required();
    cmd->add_option("CHARACTER", *characters, "A character to export, as the roster lists it (default: every character)");
    cmd->callback([&session, &status, file, characters] {
        status = session.Run([&] {
            TrackerExport(session.data, session.pane, session.directories).ExportFile(*file, *characters);
        });
    });
}

} // namespace hl::cli
