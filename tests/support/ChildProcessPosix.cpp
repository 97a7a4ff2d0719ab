/*
 * Forks a child whose standard streams are temporary files, so output of any length cannot block
 * it as a full pipe would. The child sets its directory, runs the caller's hook, starts its timer
 * and then becomes the program. The parent waits, then reads both output files by name and removes
 * them.
 */
#include "support/ChildProcess.h"

#include "text/FileSystem.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace hl::test {

void DropRootInChild()
{
    if (geteuid() != 0)
        return;
    constexpr uid_t Nobody = 65534;
    // Groups go first and the user last: after setuid the process no longer has the right to
    // change its groups.
    if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)
        _exit(126);
}

void ExecInChild(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> copies = args;
    std::string path = program;
    std::vector<char*> argv{path.data()};
    for (auto& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
}

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args, const ChildOptions& options)
{
    char outName[] = "/tmp/hlchild-out-XXXXXX";
    char errName[] = "/tmp/hlchild-err-XXXXXX";
    int outFd = mkstemp(outName);
    int errFd = mkstemp(errName);
    char inName[] = "/tmp/hlchild-in-XXXXXX";
    int inFd = mkstemp(inName);
    if (outFd < 0 || errFd < 0 || inFd < 0)
        throw std::runtime_error("cannot set up the child's files");
    unlink(inName);
    // The child shares this descriptor's offset, so without the rewind it would start reading at
    // the end of its input.
    if (write(inFd, options.input.data(), options.input.size()) != static_cast<ssize_t>(options.input.size())
        || lseek(inFd, 0, SEEK_SET) != 0)
        throw std::runtime_error("cannot write the child's input");

    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(inFd, 0);
        dup2(outFd, 1);
        dup2(errFd, 2);
        if (!options.directory.empty() && chdir(options.directory.c_str()) != 0)
            _exit(125);
        if (options.beforeExec)
            options.beforeExec();
        // A pending alarm survives execv, so by default SIGALRM ends a program that overruns; the
        // parent then reports that signal and leaves status at -1.
        alarm(options.timeoutSeconds);
        ExecInChild(program, args);
    }
    int status = 0;
    rusage usage{};
    // A signal caught by the parent can interrupt the wait; only EINTR is retried.
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("wait4 failed");
    }
    close(outFd);
    close(errFd);
    close(inFd);
    ChildResult result;
    if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    result.peakKilobytes = usage.ru_maxrss;
    result.out = ReadWholeFile(outName);
    result.err = ReadWholeFile(errName);
    unlink(outName);
    unlink(errName);
    return result;
}

} // namespace hl::test
