// The command line's notice that it waits for another import: one line on
// standard error, so that standard output keeps the pane alone.
#pragma once

#include "host/LockWaitNotice.h"

#include <cstdio>
#include <string>

namespace hl::cli {

class CliLockWaitNotice : public LockWaitNotice {
public:
    void WaitingFor(const std::string& directory) override
    {
        std::string line = "Waiting for another import into \"" + directory + "\" to finish\u2026\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
    void DoneWaiting() override {}
};

} // namespace hl::cli
