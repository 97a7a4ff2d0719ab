// What one run of honorledger-cli works with: the settings store, the
// directories in force, the output pane (printed to standard output when the
// command ends), the badge database and the orphan owner choice.
#pragma once

#include "CliLockWaitNotice.h"
#include "TerminalOrphanChooser.h"

#include "badgedb/BadgeDatabase.h"
#include "host/Directories.h"
#include "host/LinesPane.h"
#include "settings/SettingsStore.h"
#include "settings/WorkingFolder.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace hl::cli {

// Exit statuses of the command line.
inline constexpr int ExitOk = 0;
inline constexpr int ExitError = 1;
inline constexpr int ExitUsage = 2;

// A command's complaint about what it was given (an unknown name): one line
// on standard error, status 2.
struct CliUsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct CliSession {
    // Directories given before the command; they override the stored ones for
    // this run only.
    std::optional<std::string> chatLogDirOption;
    std::optional<std::string> outputDirOption;

    // The folder the command works in, chosen at the start (or why it
    // could not be chosen); made and entered when the command runs.
    WorkingFolder workingFolder;
    std::string workingFolderError;

    SettingsStore settings;
    Directories directories;
    LinesPane pane;
    BadgeDatabase data;
    TerminalOrphanChooser chooser;
    CliLockWaitNotice lockWaitNotice;
    // When set, what standard output holds after the command in place of
    // the pane (a table as CSV).
    std::optional<std::string> rawOutput;

    // Puts the directory options in force (over what `directories` holds).
    void ApplyDirectoryOverrides();

    // Enters the working folder, then loads the stored values from the
    // settings file, as the main window does
    // when it is first shown, makes them the directories, then puts the
    // directory options in force. The options are never written.
    void LoadDirectories();

    // Runs a command: loads the directories (LoadDirectories), then runs the
    // action; afterwards standard output holds the pane (or rawOutput); an
    // engine error goes to standard error and gives status 1, a
    // CliUsageError status 2.
    int Run(const std::function<void()>& action);
};

} // namespace hl::cli
