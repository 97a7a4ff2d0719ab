/*
 * Carries a command from its directories to its exit status. Run loads the directories, calls the
 * action, and turns what either throws into a status and a message. The output is written next,
 * and the message last, on standard error.
 */
#include "CliSession.h"

#include "host/EngineError.h"
#include "chatlog/DirectoryOptions.h"

#include <cstdio>
#include <iostream>

namespace hl::cli {

void CliSession::ApplyDirectoryOverrides()
{
    if (chatLogDirOption) {
        // That directory alone, in place of every stored one.
        directories.ChatLogDir = *chatLogDirOption;
        directories.MoreChatLogDirs.clear();
    }
    if (outputDirOption)
        directories.OutputDir = *outputDirOption;
}

void CliSession::LoadDirectories()
{
    // Thrown here and not when the folder was chosen, so that Run reports it like other engine
    // errors, with status 1.
    if (!workingFolderError.empty())
        throw EngineError(workingFolderError);
    EnterWorkingFolder(workingFolder);
    LoadStoredDirectories(settings, directories);
    // Last, because loading the stored values first would otherwise overwrite the options.
    ApplyDirectoryOverrides();
}

namespace {

void PrintPane(const LinesPane& pane)
{
    std::string out;
    for (const auto& line : pane.Lines()) {
        out += line;
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

} // namespace

int CliSession::Run(const std::function<void()>& action)
{
    int status = ExitOk;
    std::string error;
    try {
        LoadDirectories();
        action();
    } catch (const CliUsageError& e) {
        // Caught ahead of std::exception, its base, which would give status 1 instead.
        status = ExitUsage;
        error = e.what();
    } catch (const EngineError& e) {
        status = ExitError;
        error = e.what();
    } catch (const std::exception& e) {
        status = ExitError;
        error = e.what();
    }
    // Reached after an error too, so lines gathered before the failure are still printed.
    if (rawOutput) {
        std::fwrite(rawOutput->data(), 1, rawOutput->size(), stdout);
        std::fflush(stdout);
    } else {
        PrintPane(pane);
    }
    if (status != ExitOk)
        std::cerr << error << std::endl;
    return status;
}

} // namespace hl::cli
