// honorledger-cli options [--chatlog-dir DIR] [--output-dir DIR]: shows the
// two stored directories, or changes them as the Options dialog's OK does and
// saves them as closing the main window would.
//
// Output, on standard output, always two lines (after the change, if any):
//   ChatLogDirectory=<stored chat log directory>
//   OutputDirectory=<stored output directory>
// A directory that is not given keeps the text the dialog would be filled
// with, its stored value; as on OK, a text that names no existing directory
// (an empty one included) becomes the current working directory. The
// directory options given before the command are never stored.
#include "commands/Commands.h"

#include "CliSession.h"

#include "settings/DirectoryOptions.h"
#include "settings/SettingsStore.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace hl::cli {

namespace {

std::string StoredValueOf(SettingsStore& store, const char* name)
{
    const StoredValue* item = store.FindStoredValue(name);
    return item ? item->Value : std::string();
}

} // namespace

void AddOptionsCommand(CLI::App& app, CliSession& session, int& status)
{
    auto* cmd = app.add_subcommand("options", "Show the stored chat log and output directories, or change them");
    auto chatLogDir = std::make_shared<std::optional<std::string>>();
    auto outputDir = std::make_shared<std::optional<std::string>>();
    cmd->add_option_function<std::string>(
        "--chatlog-dir", [chatLogDir](const std::string& dir) { *chatLogDir = dir; },
        "Store this chat log directory (the current directory when it names no existing directory)");
    cmd->add_option_function<std::string>(
        "--output-dir", [outputDir](const std::string& dir) { *outputDir = dir; },
        "Store this output directory (the current directory when it names no existing directory)");
    cmd->callback([&session, &status, chatLogDir, outputDir] {
        status = session.Run([&] {
            SettingsStore& store = session.settings;
            if (*chatLogDir || *outputDir) {
                // The dialog's edit boxes, filled with the stored directories
                // and changed where an option says so; then OK; then close.
                const std::string chatLogText = chatLogDir->value_or(StoredValueOf(store, "ChatLogDirectory"));
                const std::string outputText = outputDir->value_or(StoredValueOf(store, "OutputDirectory"));
                Directories dialogResult;
                hl::ApplyDirectoryOptions(chatLogText, outputText, dialogResult, store);
                store.SaveStoredValues();
            }
            const std::string out = "ChatLogDirectory=" + StoredValueOf(store, "ChatLogDirectory") + "\n"
                                    + "OutputDirectory=" + StoredValueOf(store, "OutputDirectory") + "\n";
            std::fwrite(out.data(), 1, out.size(), stdout);
        });
    });
}

} // namespace hl::cli
