#include "text/FileSystem.h"

#include "host/EngineError.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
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
    return fs::path(std::u8string(path.begin(), path.end()));
#else
    return fs::path(path);
#endif
}

std::string FromFsPath(const fs::path& path)
{
#ifdef _WIN32
    std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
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
    return !ec && fs::exists(st) && !fs::is_directory(st);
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

std::string ReadWholeFile(const std::string& path)
{
    auto fail = [&]() -> EngineError { return EngineError("Unable to open file \"" + path + "\""); };
    if (DirectoryExists(path))
        throw fail();
    std::ifstream in(ToFsPath(path), std::ios::binary);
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

std::string TemporaryNameBeside(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    return path + ".tmp-" + std::to_string(seed % 100000) + "-" + std::to_string(++counter);
}

#ifndef _WIN32
bool WriteWholeFile(const std::string& tempPath, std::string_view content)
{
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const char* data = content.data();
    size_t left = content.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (::close(fd) != 0)
        ok = false;
    return ok;
}
#else
bool WriteWholeFile(const std::string& tempPath, std::string_view content)
{
    std::ofstream out(ToFsPath(tempPath), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.flush();
    return static_cast<bool>(out);
}
#endif

} // namespace

void WriteFileAtomically(const std::string& path, std::string_view content)
{
    const std::string tempPath = TemporaryNameBeside(path);
    bool ok = WriteWholeFile(tempPath, content);
    std::error_code ec;
    if (ok) {
        fs::rename(ToFsPath(tempPath), ToFsPath(path), ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(ToFsPath(tempPath), ec);
        throw EngineError("Unable to create file \"" + path + "\"");
    }
}

} // namespace hl
