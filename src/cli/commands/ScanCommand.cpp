// honorledger-cli scan: the new chat log scan of the chat log directory, as
// the main window's scan button runs it. On a terminal a progress line is
// shown on standard error while it works (never when standard error is a
// pipe or a file); standard output holds the pane alone.
#include "commands/Commands.h"

#include "CliSession.h"

#include "import/ChatImport.h"
#include "import/ChatLogScan.h"
#include "TerminalProgress.h"

namespace hl::cli {


void AddScanCommand(CLI::App& app, CliSession& session, int& status)
{
    auto* cmd = app.add_subcommand(
        "scan", "Import every chat log file of the chat log directory that is new since the previous scan");
    cmd->callback([&session, &status] {
        status = session.Run([&] {
            ChatImport import(session.data, session.pane, session.chooser, session.directories);
            import.SetLockWaitNotice(&session.lockWaitNotice);
            ChatLogScan scan(import, session.pane, session.settings, session.directories);
            TerminalProgress progress("Scanning chat logs");
            scan.ScanNewChatLogs(progress.Callback());
        });
    });
}

} // namespace hl::cli
