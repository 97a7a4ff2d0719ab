// What one run of honorledger-cli works with: the directories in force, the
// output pane (printed to standard output when the command ends), the badge
// database and the orphan owner choice.
#pragma once

#include "TerminalOrphanChooser.h"

#include "badgedb/BadgeDatabase.h"
#include "host/Directories.h"
#include "host/LinesPane.h"

#include <functional>
#include <optional>
#include <string>

namespace hl::cli {

// Exit statuses of the command line.
inline constexpr int ExitOk = 0;
inline constexpr int ExitError = 1;
inline constexpr int ExitUsage = 2;

struct CliSession {
    // Directories given before the command; they override the stored ones for
    // this run only.
    std::optional<std::string> chatLogDirOption;
    std::optional<std::string> outputDirOption;

    Directories directories;
    LinesPane pane;
    TData1 data;
    TerminalOrphanChooser chooser;

    // Puts the directory options in force.
    void ApplyDirectoryOptions();

    // Runs an action: afterwards standard output holds the pane; an engine
    // error goes to standard error and gives status 1.
    int Run(const std::function<void()>& action);
};

} // namespace hl::cli
