#include "text/FileSystem.h"

#include "host/EngineError.h"
#include "text/FileFaultHook.h"
#include "platform/InputFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <system_error>

#ifdef _WIN32
#include "platform/WideText.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace hl {

bool IsPathSeparator(char c)
{
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

std::string WithTrailingSeparator(const std::string& directory)
{
    if (directory.empty() || IsPathSeparator(directory.back()))
        return directory;
    return directory + PathSeparator;
}

fs::path ToFsPath(const std::string& path)
{
#ifdef _WIN32
    std::wstring wide;
    if (!platform::WideFromUtf8(path, wide))
        throw EngineError("The file name \"" + path + "\" cannot be used on Windows: it is not UTF-8 text");
    return fs::path(std::move(wide));
#else
    return fs::path(path);
#endif
}

std::string FromFsPath(const fs::path& path)
{
#ifdef _WIN32
    std::string bytes;
    if (!platform::Utf8FromWide(path.native(), bytes))
        throw EngineError("The file name \"" + platform::Utf8FromWide(path.native())
                          + "\" cannot be used: it is not valid UTF-16 text");
    return bytes;
#else
    return path.native();
#endif
}

bool FileExists(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    auto st = fs::status(ToFsPath(path), ec);
    if (st.type() == fs::file_type::not_found)
        return false;
    if (ec) {
        // A name the file system cannot hold names no file. Any other failure
        // (no access, an I/O error, a link loop) says nothing about whether
        // the file is there: taking it for missing would let a badge list be
        // started empty and written over the real one.
        if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory
            || ec == std::errc::filename_too_long || ec == std::errc::invalid_argument)
            return false;
        throw EngineError("Unable to open file \"" + path + "\"");
    }
    return !fs::is_directory(st);
}

bool DirectoryExists(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    return fs::is_directory(ToFsPath(path), ec);
}

std::string CurrentDirectory()
{
    std::error_code ec;
    return FromFsPath(fs::current_path(ec));
}

bool RegularFileExists(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    return fs::is_regular_file(ToFsPath(path), ec);
}

std::string ReadWholeFile(const std::string& path)
{
    auto fail = [&]() -> EngineError { return EngineError("Unable to open file \"" + path + "\""); };
    if (!RegularFileExists(path))
        throw fail();
    platform::InputFile in(path);
    if (!in)
        throw fail();
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0)
        throw fail();
    in.seekg(0, std::ios::beg);
    std::string data;
    try {
        data.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        throw EngineError("Unable to open file \"" + path + "\": the file is too large to be read into memory");
    }
    in.read(data.data(), size);
    if (in.gcount() != size)
        throw fail();
    return data;
}

namespace {

FileFaultHook& FaultHook()
{
    static FileFaultHook hook;
    return hook;
}

// Whether the step may run; otherwise errno holds the error it fails with.
bool StepAllowed(FileCall call, const std::string& tempPath)
{
    if (!FaultHook())
        return true;
    if (int error = FaultHook()(call, tempPath)) {
        errno = error;
        return false;
    }
    return true;
}

// A name beside `path` for the new file. The process's id and a counter make
// it this process's own; a name that is taken all the same (left by a
// process that was killed) is passed over.
std::string TemporaryNameBeside(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
#ifdef _WIN32
    static const unsigned tag = std::random_device{}() % 100000;
#else
    const unsigned tag = static_cast<unsigned>(::getpid());
#endif
    return path + ".tmp-" + std::to_string(tag) + "-" + std::to_string(++counter);
}

enum class NewFile { Written, NameTaken, NotCreated, Failed };

#ifndef _WIN32
// Creates the file `tempPath`, which must not exist, and writes `content`.
NewFile WriteNewFile(const std::string& tempPath, std::string_view content)
{
    int fd = -1;
    if (StepAllowed(FileCall::Open, tempPath))
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? NewFile::NameTaken : NewFile::NotCreated;
    const char* data = content.data();
    size_t left = content.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = StepAllowed(FileCall::Write, tempPath) ? ::write(fd, data, left) : -1;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (!StepAllowed(FileCall::Close, tempPath)) {
        ::close(fd);   // the descriptor goes all the same, as after a failing close
        ok = false;
    } else if (::close(fd) != 0) {
        ok = false;
    }
    return ok ? NewFile::Written : NewFile::Failed;
}
#else
NewFile WriteNewFile(const std::string& tempPath, std::string_view content)
{
    if (FileExists(tempPath))
        return NewFile::NameTaken;
    if (!StepAllowed(FileCall::Open, tempPath))
        return NewFile::NotCreated;
    std::ofstream out(ToFsPath(tempPath), std::ios::binary | std::ios::trunc);
    if (!out)
        return NewFile::NotCreated;
    if (!StepAllowed(FileCall::Write, tempPath))
        return NewFile::Failed;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.flush();
    if (!StepAllowed(FileCall::Close, tempPath))
        return NewFile::Failed;
    out.close();
    return out ? NewFile::Written : NewFile::Failed;
}
#endif

} // namespace

void SetFileFaultHook(FileFaultHook hook) { FaultHook() = std::move(hook); }

void WriteFileAtomically(const std::string& path, std::string_view content)
{
    std::string tempPath;
    NewFile written = NewFile::NameTaken;
    for (int attempt = 0; attempt < 100 && written == NewFile::NameTaken; ++attempt) {
        tempPath = TemporaryNameBeside(path);
        written = WriteNewFile(tempPath, content);
    }
    bool ok = false;
    std::error_code ec;
    if (written == NewFile::Written && StepAllowed(FileCall::Rename, tempPath)) {
        fs::rename(ToFsPath(tempPath), ToFsPath(path), ec);
        ok = !ec;
    }
    if (!ok) {
        // Only a file made here is removed, never one of another process.
        if (written == NewFile::Written || written == NewFile::Failed)
            fs::remove(ToFsPath(tempPath), ec);
        throw EngineError("Unable to create file \"" + path + "\"");
    }
}

} // namespace hl
