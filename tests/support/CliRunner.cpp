#include "support/CliRunner.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hl::test {

std::vector<std::string> CliResult::outLines() const
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < out.size()) {
        auto nl = out.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(out.substr(start));
            break;
        }
        lines.push_back(out.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

namespace {

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

CliResult RunCli(const std::vector<std::string>& args, const std::string& input)
{
    char outName[] = "/tmp/hlcli-out-XXXXXX";
    char errName[] = "/tmp/hlcli-err-XXXXXX";
    char inName[] = "/tmp/hlcli-in-XXXXXX";
    int outFd = mkstemp(outName);
    int errFd = mkstemp(errName);
    int inFd = mkstemp(inName);
    if (outFd < 0 || errFd < 0 || inFd < 0)
        throw std::runtime_error("mkstemp failed");
    if (!input.empty() && write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        throw std::runtime_error("write failed");
    lseek(inFd, 0, SEEK_SET);

    pid_t pid = fork();
    if (pid == 0) {
        dup2(inFd, 0);
        dup2(outFd, 1);
        dup2(errFd, 2);
        std::vector<char*> argv;
        std::string program = HONORLEDGER_CLI;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (auto& a : copies)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(outFd);
    close(errFd);
    close(inFd);
    CliResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = Slurp(outName);
    result.err = Slurp(errName);
    unlink(outName);
    unlink(errName);
    unlink(inName);
    return result;
}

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
        std::vector<char*> argv;
        std::string program = HONORLEDGER_CLI;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (auto& a : copies)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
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
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = Slurp(outName);
    unlink(outName);
    return result;
}

} // namespace hl::test
