// The commands of honorledger-cli, one file each. Each adds its subcommand
// to the application; its callback stores the exit status in `status`.
#pragma once

#include <CLI/CLI.hpp>

namespace hl::cli {

// Only references to the session are passed here, so the forward declaration is enough and this
// header need not pull in CliSession.h. The functions only register options and a callback; the
// work happens later, when the command line is parsed. The callbacks of the commands keep
// references to `session` and `status`, so both must outlive the parse.
struct CliSession;

// Option values live in shared pointers that the callbacks copy, since a function here has
// returned before its callback runs.
void AddParseCommand(CLI::App& app, CliSession& session, int& status);
void AddSettitleBindsCommand(CLI::App& app, CliSession& session, int& status);
void AddReportCommand(CLI::App& app, CliSession& session, int& status);
void AddMissingCommand(CLI::App& app, CliSession& session, int& status);
void AddScanCommand(CLI::App& app, CliSession& session, int& status);
void AddOptionsCommand(CLI::App& app, CliSession& session, int& status);
void AddWatchCommand(CLI::App& app, CliSession& session, int& status);
void AddRosterCommand(CLI::App& app, CliSession& session, int& status);
void AddWhoCommand(CLI::App& app, CliSession& session, int& status);
void AddZonesCommand(CLI::App& app, CliSession& session, int& status);
void AddRouteCommand(CLI::App& app, CliSession& session, int& status);
void AddChecklistCommand(CLI::App& app, CliSession& session, int& status);
void AddExportCommand(CLI::App& app, CliSession& session, int& status);
void AddHistoryCommand(CLI::App& app, CliSession& session, int& status);
void AddCharacterCommand(CLI::App& app, CliSession& session, int& status);
void AddBadgesCommand(CLI::App& app, CliSession& session, int& status);
void AddBadgeCommand(CLI::App& app, CliSession& session, int& status);
void AddMarkCommand(CLI::App& app, CliSession& session, int& status);
void AddUnmarkCommand(CLI::App& app, CliSession& session, int& status);

} // namespace hl::cli
