// honorledger-cli parse FILE [--orphans-to NAME]: Parse Chatfile on FILE, as
// if the user had chosen it in the chat log dialog: a chat log, a
// character's build save file, or a character export of the web tracker.
#include "commands/Commands.h"

#include "CliSession.h"
#include "PrintingPane.h"
#include "TerminalProgress.h"

#include "import/FileImport.h"

namespace hl::cli {

void AddParseCommand(CLI::App& app, CliSession& session, int& status)
{
    auto* cmd = app.add_subcommand("parse", "Import one chat log file, a character's build save file or a Badger export into the characters' badge lists");
    auto file = std::make_shared<std::string>();
    cmd->add_option("FILE", *file, "The chat log file, build save file or Badger export (.json, .gz or a BADGER line)")->required();
    cmd->add_option_function<std::string>(
        "--orphans-to", [&session](const std::string& name) { session.chooser.presetOwner = name; },
        "Give badges met before the first login line to this character (a name the orphan selector lists)");
    cmd->callback([&session, &status, file] {
        status = session.Run([&] {
            // The lines are printed as they come: a Badger import of many
            // characters shows them batch by batch, and keeps none.
            TerminalProgress progress("Importing", "characters");
            PrintingPane pane(&progress);
            FileImport import(session.data, pane, session.chooser, session.directories);
            import.SetLockWaitNotice(&session.lockWaitNotice);
            import.SetProgress(progress.Callback());
            import.ImportFile(*file);
        });
    });
}

} // namespace hl::cli
