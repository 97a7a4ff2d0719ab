// honorledger-cli: Honor Ledger's actions on the command line. After a
// command, standard output holds exactly what the desktop program's output
// pane would hold; errors go to standard error (status 1), usage errors give
// status 2.
#include "CliSession.h"
#include "commands/Commands.h"

#include "platform/CommandLine.h"
#include "settings/WorkingFolder.h"
#include "text/FileSystem.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace {

// In a per-user folder the command still takes a relative FILE or DIR as
// the shell gives it, relative to the directory it was started in.
void TakePathsFrom(CLI::App& app, const std::string& startFolder)
{
    auto fromStart = [startFolder](std::string& path) {
        if (!path.empty() && !hl::ToFsPath(path).is_absolute())
            path = hl::WithTrailingSeparator(startFolder) + path;
        return std::string();
    };
    for (CLI::Option* option : app.get_options()) {
        if (option->check_name("FILE") || option->check_name("--output-dir") || option->check_name("--chatlog-dir"))
            option->transform(CLI::Validator(fromStart, ""));
    }
    for (CLI::App* command : app.get_subcommands(std::function<bool(CLI::App*)>()))
        TakePathsFrom(*command, startFolder);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace hl::cli;

    CLI::App app{std::string("Honor Ledger: keeps each City of Heroes character's badge list from the game's chat logs.\n")
                     + hl::WorkingFolderRule,
                 "honorledger-cli"};
    app.set_version_flag("--version", std::string("honorledger-cli ") + HONORLEDGER_VERSION);
    app.set_help_all_flag("--help-all", "Print this help message with every command's options and exit");
    app.require_subcommand(1, 1);

    CliSession session;
    app.add_option_function<std::string>(
        "--output-dir", [&session](const std::string& dir) { session.outputDirOption = dir; },
        "Output directory (character badge lists) for this run");
    app.add_option_function<std::string>(
        "--chatlog-dir", [&session](const std::string& dir) { session.chatLogDirOption = dir; },
        "Chat log directory for this run");

    int status = ExitOk;
    AddParseCommand(app, session, status);
    AddSettitleBindsCommand(app, session, status);
    AddReportCommand(app, session, status);
    AddMissingCommand(app, session, status);
    AddScanCommand(app, session, status);
    AddOptionsCommand(app, session, status);
    AddWatchCommand(app, session, status);
    AddRosterCommand(app, session, status);
    AddWhoCommand(app, session, status);
    AddZonesCommand(app, session, status);
    AddRouteCommand(app, session, status);
    AddChecklistCommand(app, session, status);
    AddExportCommand(app, session, status);
    AddHistoryCommand(app, session, status);
    AddCharacterCommand(app, session, status);
    AddBadgesCommand(app, session, status);
    AddBadgeCommand(app, session, status);
    AddMarkCommand(app, session, status);
    AddUnmarkCommand(app, session, status);

    // The folder is made and entered when the command runs, not for --help.
    try {
        session.workingFolder = hl::ChooseWorkingFolder();
    } catch (const std::exception& e) {
        session.workingFolderError = e.what();
    }
    if (session.workingFolder.PerUser())
        TakePathsFrom(app, hl::CurrentDirectory());

    hl::platform::UseByteStandardStreams();
    const std::vector<std::string> arguments = hl::platform::CommandLineArguments(argc, argv);
    const std::vector<const char*> pointers = hl::platform::ArgumentPointers(arguments);
    try {
        app.parse(static_cast<int>(pointers.size()), pointers.data());
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return ExitUsage;
    }
    return status;
}
