// honorledger-cli options [--chatlog-dir DIR [--chatlog-dir DIR2 ...]]
// [--output-dir DIR]: shows the stored directories, or changes them as the
// Options dialog's OK does and saves them in one write of the settings file.
//
// Output, on standard output (after the change, if any):
//   ChatLogDirectory=<stored chat log directory>
//   ChatLogDirectory2=<the second one>           (one line for each further one)
//   OutputDirectory=<stored output directory>
// A directory that is not given keeps the text the dialog would be filled
// with, its stored value; as on OK, a text that names no existing directory
// (an empty one included) becomes the current working directory. The chat
// log directories after the first are stored as given (see
// ApplyDirectoryOptions). The directory options given before the command
// are never stored.
#include "commands/Commands.h"

#include "CliSession.h"

#include "chatlog/ChatLogDirectories.h"
#include "chatlog/DirectoryOptions.h"
#include "settings/IniImage.h"
#include "settings/SettingsStore.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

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
    auto chatLogDir = std::make_shared<std::optional<std::vector<std::string>>>();
    auto outputDir = std::make_shared<std::optional<std::string>>();
    cmd->add_option_function<std::vector<std::string>>(
           "--chatlog-dir", [chatLogDir](const std::vector<std::string>& dirs) { *chatLogDir = dirs; },
           "Store this chat log directory (the current directory when it names no existing directory); "
           "given again, each further one (a game account each)")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->expected(1)
        ->allow_extra_args(false);
    cmd->add_option_function<std::string>(
        "--output-dir", [outputDir](const std::string& dir) { *outputDir = dir; },
        "Store this output directory (the current directory when it names no existing directory)");
    cmd->callback([&session, &status, chatLogDir, outputDir] {
        status = session.Run([&] {
            SettingsStore& store = session.settings;
            if (*chatLogDir || *outputDir) {
                // The dialog's edit boxes, filled with the stored directories
                // and changed where an option says so; then OK; then close.
                const std::string chatLogDirBefore = StoredValueOf(store, "ChatLogDirectory");
                std::vector<std::string> chatLogTexts{chatLogDirBefore};
                const std::vector<std::string> more = StoredMoreChatLogDirs(store.ReadSettingsImage());
                chatLogTexts.insert(chatLogTexts.end(), more.begin(), more.end());
                if (*chatLogDir)
                    chatLogTexts = **chatLogDir;
                const std::string outputText = outputDir->value_or(StoredValueOf(store, "OutputDirectory"));
                Directories dialogResult;
                hl::ApplyDirectoryOptions(chatLogTexts, outputText, dialogResult, store);
                SaveDirectorySettings(store, dialogResult, chatLogDirBefore);
            }
            std::string out = "ChatLogDirectory=" + StoredValueOf(store, "ChatLogDirectory") + "\n";
            const std::vector<std::string> more = StoredMoreChatLogDirs(store.ReadSettingsImage());
            for (size_t i = 0; i < more.size(); ++i)
                out += MoreChatLogDirKey(i + 2) + "=" + more[i] + "\n";
            out += "OutputDirectory=" + StoredValueOf(store, "OutputDirectory") + "\n";
            std::fwrite(out.data(), 1, out.size(), stdout);
        });
    });
}

} // namespace hl::cli
