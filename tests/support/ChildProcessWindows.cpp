/*
 * Starts a program with temporary files as its standard streams and waits for it up to the time
 * limit. The arguments are converted from UTF-8 and joined into one quoted command line, since
 * Windows passes a single string. The files live as long as the call, so their contents are read
 * after the child has ended and before the destructors delete them.
 */
#include "support/ChildProcess.h"

#include "platform/WideText.h"
#include "text/FileSystem.h"

#include <windows.h>
#include <psapi.h>

#include <filesystem>
#include <stdexcept>

namespace hl::test {

namespace {

// A temporary file that the child inherits as one of its standard handles.
class InheritedFile {
public:
    InheritedFile()
    {
        wchar_t dir[MAX_PATH + 1];
        wchar_t name[MAX_PATH + 1];
        // With 0 as its number, GetTempFileNameW picks an unused name and creates the file, which
        // is why the open below uses CREATE_ALWAYS.
        if (GetTempPathW(MAX_PATH + 1, dir) == 0 || GetTempFileNameW(dir, L"hlc", 0, name) == 0)
            throw std::runtime_error("cannot name a file for the child");
        path_ = name;
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        // The sharing flags let Contents open the file by name while this handle is still open.
        handle_ = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE)
            throw std::runtime_error("cannot make a file for the child");
    }
    ~InheritedFile()
    {
        CloseHandle(handle_);
        DeleteFileW(path_.c_str());
    }
    // A copy would close the same handle and delete the same file a second time.
    InheritedFile(const InheritedFile&) = delete;
    InheritedFile& operator=(const InheritedFile&) = delete;

    HANDLE Handle() const { return handle_; }

    void Fill(const std::string& bytes)
    {
        DWORD written = 0;
        // The child inherits the handle with its file position, so the position must be back at
        // the start before the child reads.
        if ((!bytes.empty() && (!WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)
                                || written != bytes.size()))
            || SetFilePointer(handle_, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
            throw std::runtime_error("cannot write the child's input");
    }

    std::string Contents() const { return ReadWholeFile(FromFsPath(std::filesystem::path(path_))); }

private:
    std::wstring path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

std::wstring Wide(const std::string& text)
{
    std::wstring wide;
    if (!platform::WideFromUtf8(text, wide))
        throw std::runtime_error("not UTF-8 text: " + text);
    return wide;
}

// One argument of a command line as the C runtime's parser reads it back.
std::wstring Quoted(const std::wstring& arg)
{
    // An empty argument must still be quoted, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote: there a run of n becomes 2n + 1, so one
        // backslash and a quote become three backslashes and a quote. Before other characters the
        // run stays as it is.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // The closing quote follows, so a trailing run is doubled to keep it from escaping that quote:
    // one backslash at the end becomes two.
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

} // namespace

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args, const ChildOptions& options)
{
    if (options.beforeExec)
        throw std::logic_error("a child on Windows runs nothing before its program");
    InheritedFile in, out, err;
    in.Fill(options.input);

    const std::wstring application = Wide(program);
    std::wstring commandLine = Quoted(application);
    for (const auto& arg : args)
        commandLine += L" " + Quoted(Wide(arg));
    std::wstring directory;
    if (!options.directory.empty())
        directory = Wide(options.directory);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.Handle();
    startup.hStdOutput = out.Handle();
    startup.hStdError = err.Handle();
    PROCESS_INFORMATION process{};
    // TRUE lets the child inherit the three file handles. The command line is passed as a writable
    // buffer because CreateProcessW may modify it.
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                        directory.empty() ? nullptr : directory.c_str(), &startup, &process))
        throw std::runtime_error("cannot start " + program);
    CloseHandle(process.hThread);

    ChildResult result;
    if (WaitForSingleObject(process.hProcess, options.timeoutSeconds * 1000) == WAIT_TIMEOUT) {
        TerminateProcess(process.hProcess, 1);
        // TerminateProcess only requests the end; this wait makes sure the child has stopped
        // before its memory and output are read. The status stays -1.
        WaitForSingleObject(process.hProcess, INFINITE);
        result.signal = -1;   // ended for running too long
    } else {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        result.status = static_cast<int>(code);
    }
    // The counters remain readable after the child's exit while its process handle is open; the
    // peak is in bytes, hence the division by 1024.
    PROCESS_MEMORY_COUNTERS memory{};
    if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory))
        result.peakKilobytes = static_cast<long>(memory.PeakWorkingSetSize / 1024);
    CloseHandle(process.hProcess);
    result.out = out.Contents();
    result.err = err.Contents();
    return result;
}

} // namespace hl::test
