// honorledger-cli settitle-binds [--key KEY] FILE: writes the set-title bind
// file, which selects every badge title of ./default.sqlite in turn when the
// game loads it with /bindloadfile, so that the chat log records every badge
// the character owns as title lines for the import. Every line binds KEY
// (ALT+F12 unless given) to "nop" before its settitle commands.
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
    auto key = std::make_shared<std::string>(DefaultSettitleBindKey);
    cmd->add_option("FILE", *file, "The bind file to write (replaced whole)")->required();
    cmd->add_option("--key", *key,
                    std::string("The key that every line of the file binds to \"nop\" (default ")
                        + DefaultSettitleBindKey + ")")
        ->check(CLI::Validator(
            [](std::string& value) {
                return IsBindKey(value) ? std::string()
                                        : "\"" + value + "\" is no key name: visible characters only, no blank or \"";
            },
            ""))
        ->type_name("KEY");
    cmd->callback([&session, &status, file, key] {
        status = session.Run([&] {
            session.data.OpenDatabase();
            const std::vector<long long> ids = ReadSetTitleIds(session.data);
            session.data.CloseDatabase();
            const std::vector<std::string> lines = SettitleBindLines(ids, *key);
            WriteFileAtomically(*file, JoinWithCrLf(lines));
            session.pane.AppendOutputLine("Wrote " + std::to_string(ids.size()) + " badge titles in "
                                          + std::to_string(lines.size()) + " lines to " + *file
                                          + "; loading it binds " + *key + " to \"nop\"");
        });
    });
}

} // namespace hl::cli
