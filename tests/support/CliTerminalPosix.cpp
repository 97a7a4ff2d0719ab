/*
 * Runs the program with standard error on a pseudo-terminal; a temporary file takes standard
 * output, so the parent has a single stream to drain while the child runs.
 */
#include "support/CliRunner.h"

#include "support/ChildProcess.h"
#include "text/FileSystem.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace hl::test {

CliResult RunCliWithTerminalStderr(const std::vector<std::string>& args)
{
    char outName[] = "/tmp/hlcli-out-XXXXXX";
    int outFd = mkstemp(outName);
    int inFd = open("/dev/null", O_RDONLY);
    int master = -1, slave = -1;
    if (outFd < 0 || inFd < 0 || openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("cannot set up a terminal");

    pid_t pid = fork();
    if (pid == 0) {
        close(master);
        dup2(inFd, 0);
        dup2(outFd, 1);
        dup2(slave, 2);
        ExecInChild(HONORLEDGER_CLI, args);
    }
    // The parent's own copy of the slave must go, or the read below would never see the last
    // writer leave.
    close(slave);
    // Read the terminal until the program has ended and closed it.
    CliResult result;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) {
            result.err.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;   // EIO once the last writer has gone
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    close(outFd);
    close(inFd);
    // A program ended by a signal has no exit code and gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after waitpid, when the program has written all its output.
    result.out = ReadWholeFile(outName);
    unlink(outName);
    return result;
}

} // namespace hl::test
