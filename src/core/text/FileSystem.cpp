#include "text/FileSystem.h"

#include "host/EngineError.h"
#include "platform/InputFile.h"
#include "platform/NativeFile.h"
#include "text/FileFaultHook.h"
#include "text/WriteFailure.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <optional>
#include <system_error>

#ifdef _WIN32
#include "platform/WideText.h"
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

bool HoldsNul(const std::string& path) { return path.find('\0') != std::string::npos; }

std::string QuotedPath(const std::string& path)
{
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '\0')
            quoted += "\\0";
        else
            quoted += c;
    }
    return quoted + "\"";
}

fs::path ToFsPath(const std::string& path)
{
#ifdef _WIN32
    std::wstring wide;
    if (!platform::WideFromUtf8(path, wide))
        throw EngineError("The file name " + QuotedPath(path) + " cannot be used on Windows: it is not UTF-8 text");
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
        throw EngineError("The file name " + QuotedPath(platform::Utf8FromWide(path.native()))
                          + " cannot be used: it is not valid UTF-16 text");
    return bytes;
#else
    return path.native();
#endif
}

bool FileExists(const std::string& path)
{
    if (path.empty() || HoldsNul(path))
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
        throw EngineError("Unable to open file " + QuotedPath(path));
    }
    return !fs::is_directory(st);
}

bool DirectoryExists(const std::string& path)
{
    if (path.empty() || HoldsNul(path))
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
    if (path.empty() || HoldsNul(path))
        return false;
    std::error_code ec;
    return fs::is_regular_file(ToFsPath(path), ec);
}

std::string ReadWholeFile(const std::string& path)
{
    std::string data;
    ReadWholeFile(path, data);
    return data;
}

void ReadWholeFile(const std::string& path, std::string& data)
{
    auto fail = [&]() -> EngineError { return EngineError("Unable to open file " + QuotedPath(path)); };
    data.clear();
    if (!RegularFileExists(path))
        throw fail();
    platform::InputFile in(ToFsPath(path));
    if (!in)
        throw fail();
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0)
        throw fail();
    in.seekg(0, std::ios::beg);
    try {
        data.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        throw EngineError("Unable to open file " + QuotedPath(path) + ": the file is too large to be read into memory");
    }
    in.read(data.data(), size);
    if (in.gcount() != size) {
        data.clear();
        throw fail();
    }
}

namespace {

FileFaultHook& FaultHook()
{
    static FileFaultHook hook;
    return hook;
}

// Whether the step may run; a hook may make it fail instead.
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

// The file that writing to `path` replaces: the path itself, or the final
// target of the symbolic links it names (a link into a synced folder stays a
// link). Nothing for a link loop.
std::optional<fs::path> ReplacedFile(const fs::path& path)
{
    fs::path at = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (fs::symlink_status(at, ec).type() != fs::file_type::symlink)
            return at;
        fs::path target = fs::read_symlink(at, ec);
        if (ec)
            return std::nullopt;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return std::nullopt;
}

// A name for the new file in `directory`. The process's id and a counter
// make it this process's own; a name that is taken all the same (left by a
// process that was killed) is passed over. It stays short whatever the
// target's name, so a target whose name is as long as the file system
// allows can be replaced too; and no list or chat log search matches it.
fs::path TemporaryNameIn(const fs::path& directory)
{
    static std::atomic<unsigned> counter{0};
    const std::string name =
        ".hl-" + std::to_string(platform::CurrentProcessId()) + "-" + std::to_string(++counter) + ".tmp";
    return directory.empty() ? fs::path(name) : directory / name;
}

enum class NewFile { Written, NameTaken, NotCreated, Failed };

// Creates the file `tempPath`, which must not exist, writes `content` with
// the rights of the file it replaces, and sends it to the disk.
NewFile WriteNewFile(const fs::path& tempPath, std::string_view content, const platform::ExistingFile& old)
{
    const std::string shown = FromFsPath(tempPath);
    platform::NativeFile file;
    if (!StepAllowed(FileCall::Open, shown))
        return NewFile::NotCreated;
    switch (file.CreateNew(tempPath)) {
    case platform::NativeFile::Created::Yes:
        break;
    case platform::NativeFile::Created::NameTaken:
        return NewFile::NameTaken;
    case platform::NativeFile::Created::No:
        return NewFile::NotCreated;
    }
    bool ok = file.TakeOver(old);
    const char* data = content.data();
    size_t left = content.size();
    while (ok && left > 0) {
        std::int64_t n = StepAllowed(FileCall::Write, shown) ? file.WriteSome(data, left) : -1;
        if (n < 0) {
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (ok)
        ok = StepAllowed(FileCall::Flush, shown) && file.Flush();
    // The file is closed all the same when the close step fails.
    const bool closeAllowed = StepAllowed(FileCall::Close, shown);
    const bool closed = file.Close();
    ok = ok && closeAllowed && closed;
    return ok ? NewFile::Written : NewFile::Failed;
}

} // namespace

void SetFileFaultHook(FileFaultHook hook) { FaultHook() = std::move(hook); }

void WriteFileAtomically(const std::string& path, std::string_view content)
{
    auto fail = [&](std::string reason = {}) {
        return WriteFailure("Unable to create file " + QuotedPath(path), std::move(reason));
    };
    // The system's word on the step that failed.
    auto systemReason = [](int error) { return error != 0 ? std::generic_category().message(error) : std::string(); };
    if (path.empty() || HoldsNul(path))
        throw fail();
    const std::optional<fs::path> target = ReplacedFile(ToFsPath(path));
    if (!target)
        throw fail();
    // Only a regular file is replaced: a rename over a device or a pipe
    // would put a file in its place.
    {
        std::error_code ec;
        const fs::file_status status = fs::status(*target, ec);
        if (!ec && fs::exists(status) && !fs::is_regular_file(status))
            throw fail("it is no regular file");
    }
    const platform::ExistingFile old = platform::LookAtFile(*target);
    // A list the user made read-only stays as it is.
    if (old.readOnly)
        throw fail("the file is read-only");
    const fs::path directory = target->parent_path();

    fs::path tempPath;
    NewFile written = NewFile::NameTaken;
    errno = 0;
    for (int attempt = 0; attempt < 100 && written == NewFile::NameTaken; ++attempt) {
        tempPath = TemporaryNameIn(directory);
        written = WriteNewFile(tempPath, content, old);
    }
    int error = errno;
    if (written == NewFile::Written)
        errno = 0;
    const std::string shownTemp = FromFsPath(tempPath);
    const bool replaced = written == NewFile::Written && StepAllowed(FileCall::Rename, shownTemp)
                          && platform::ReplaceFile(tempPath, *target);
    if (!replaced) {
        if (written == NewFile::Written)
            error = errno;
        // Only a file made here is removed, never one of another process.
        if (written == NewFile::Written || written == NewFile::Failed)
            platform::RemoveFile(tempPath);
        throw fail(systemReason(error));
    }
    // The rename is done and readers see the new file; the flush makes it
    // survive a power cut. A file system that cannot flush a directory
    // leaves that to its own journal.
    if (StepAllowed(FileCall::FlushDirectory, shownTemp))
        platform::FlushDirectory(directory);
}

std::vector<std::string> WriteFilesAtomically(const std::vector<FileToWrite>& files)
{
    struct Pending {
        fs::path target;
        fs::path temp;
        bool written = false;   // the temporary holds the whole content (and is closed)
        bool made = false;      // a temporary was made (removed on failure)
        bool viaDevice = false;   // flushed with its file system (else on its own)
        size_t device = 0;        // then its place in `devices`
    };
    // A file system flushed by one call: through a file of it kept open.
    struct Device {
        std::uint64_t id = 0;
        platform::NativeFile file;
        std::string shownTemp;
        size_t owner = 0;   // the file kept open
        bool flushed = false;
        bool failed = false;
    };
    std::vector<std::string> errors(files.size());
    std::vector<Pending> pending(files.size());
    std::vector<Device> devices;
    const bool covers = platform::NativeFile::FlushCoversFileSystem();
    auto fail = [&](size_t i) {
        if (errors[i].empty())
            errors[i] = "Unable to create file " + QuotedPath(files[i].path);
    };

    // Each new file written and closed: where one flush covers the file
    // system, not yet flushed (one file of each file system stays open for
    // that flush); elsewhere flushed before it is closed. No more than a
    // file or two is open at a time, however many are written.
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& path = files[i].path;
        Pending& p = pending[i];
        if (path.empty() || HoldsNul(path)) {
            fail(i);
            continue;
        }
        const std::optional<fs::path> target = ReplacedFile(ToFsPath(path));
        std::error_code ec;
        const fs::file_status status = target ? fs::status(*target, ec) : fs::file_status();
        if (!target || (!ec && fs::exists(status) && !fs::is_regular_file(status))) {
            fail(i);
            continue;
        }
        p.target = *target;
        const platform::ExistingFile old = platform::LookAtFile(p.target);
        if (old.readOnly) {
            fail(i);
            continue;
        }
        platform::NativeFile file;
        platform::NativeFile::Created created = platform::NativeFile::Created::NameTaken;
        for (int attempt = 0; attempt < 100 && created == platform::NativeFile::Created::NameTaken; ++attempt) {
            p.temp = TemporaryNameIn(p.target.parent_path());
            if (!StepAllowed(FileCall::Open, FromFsPath(p.temp))) {
                created = platform::NativeFile::Created::No;
                break;
            }
            created = file.CreateNew(p.temp);
        }
        if (created != platform::NativeFile::Created::Yes) {
            fail(i);
            continue;
        }
        p.made = true;
        const std::string shown = FromFsPath(p.temp);
        bool ok = file.TakeOver(old);
        const char* data = files[i].content.data();
        size_t left = files[i].content.size();
        while (ok && left > 0) {
            const std::int64_t n = StepAllowed(FileCall::Write, shown) ? file.WriteSome(data, left) : -1;
            if (n < 0) {
                ok = false;
                break;
            }
            data += n;
            left -= static_cast<size_t>(n);
        }
        platform::NativeFile::Identity identity;
        if (ok && covers && file.Identify(identity)) {
            auto at = std::find_if(devices.begin(), devices.end(), [&](const Device& d) { return d.id == identity.device; });
            if (at == devices.end()) {
                devices.push_back(Device{identity.device, platform::NativeFile(), shown, i, false, false});
                at = devices.end() - 1;
            }
            p.device = static_cast<size_t>(at - devices.begin());
            p.viaDevice = true;
        } else if (ok) {
            ok = StepAllowed(FileCall::Flush, shown) && file.Flush();
        }
        if (ok && p.viaDevice && devices[p.device].owner == i) {
            // Kept open for its file system's flush; closed after it.
            devices[p.device].file = std::move(file);
        } else {
            const bool closeAllowed = StepAllowed(FileCall::Close, shown);
            const bool closed = file.Close();
            ok = ok && closeAllowed && closed;
        }
        p.written = ok;
        if (!ok)
            fail(i);
    }

    // Each file system sent to the disk once, with every new file on it.
    if (covers) {
        for (size_t i = 0; i < files.size(); ++i) {
            Pending& p = pending[i];
            if (!p.written || !p.viaDevice)
                continue;
            Device& device = devices[p.device];
            // Each file's turn of the hook; the first allowed one flushes.
            if (!StepAllowed(FileCall::Flush, FromFsPath(p.temp))) {
                p.written = false;
                fail(i);
                continue;
            }
            if (!device.flushed) {
                device.flushed = true;
                // Failed: every file on it fails.
                device.failed = !device.file.FlushFileSystem();
            }
        }
        for (Device& device : devices) {
            if (!device.file.IsOpen())
                continue;
            const bool closeAllowed = StepAllowed(FileCall::Close, device.shownTemp);
            const bool closed = device.file.Close();
            if (!closed || !closeAllowed) {
                pending[device.owner].written = false;
                fail(device.owner);
            }
        }
        for (size_t i = 0; i < files.size(); ++i) {
            Pending& p = pending[i];
            if (p.written && p.viaDevice && (!devices[p.device].flushed || devices[p.device].failed)) {
                p.written = false;
                fail(i);
            }
        }
    }

    // Renamed over the targets; the failed ones removed.
    std::vector<std::pair<fs::path, std::string>> directories;   // with a temporary's name, for the hook
    for (size_t i = 0; i < files.size(); ++i) {
        Pending& p = pending[i];
        if (!p.made)
            continue;
        const std::string shown = FromFsPath(p.temp);
        const bool placed = p.written && StepAllowed(FileCall::Rename, shown) && platform::ReplaceFile(p.temp, p.target);
        if (!placed) {
            platform::RemoveFile(p.temp);
            fail(i);
            continue;
        }
        const fs::path directory = p.target.parent_path();
        if (std::find_if(directories.begin(), directories.end(), [&](const auto& d) { return d.first == directory; })
            == directories.end())
            directories.emplace_back(directory, shown);
    }
    // Once every rename is done, each directory once.
    for (const auto& [directory, shown] : directories)
        if (StepAllowed(FileCall::FlushDirectory, shown))
            platform::FlushDirectory(directory);
    return errors;
}

bool IsTemporaryFileName(std::string_view name)
{
    constexpr std::string_view Prefix = ".hl-", Suffix = ".tmp";
    if (name.size() <= Prefix.size() + Suffix.size() || name.substr(0, Prefix.size()) != Prefix
        || name.substr(name.size() - Suffix.size()) != Suffix)
        return false;
    const std::string_view middle = name.substr(Prefix.size(), name.size() - Prefix.size() - Suffix.size());
    const size_t dash = middle.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == middle.size())
        return false;
    for (size_t i = 0; i < middle.size(); ++i)
        if (i != dash && (middle[i] < '0' || middle[i] > '9'))
            return false;
    return true;
}

namespace {

// Removes each temporary file of ours in the folder (a regular file, not a
// link) that `stale` says its writer has left behind.
template <typename Stale>
void RemoveTemporaryFilesIf(const std::string& directory, Stale stale)
{
    if (HoldsNul(directory))
        return;
    const fs::path dir = directory.empty() ? fs::path(".") : ToFsPath(directory);
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec)
        return;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            return;
        const fs::path& path = it->path();
        const std::string name = FromFsPath(path.filename());
        if (!IsTemporaryFileName(name))
            continue;
        std::error_code ignored;
        if (!it->is_regular_file(ignored) || it->is_symlink(ignored))
            continue;
        if (stale(path, name))
            platform::RemoveFile(path);
    }
}

} // namespace

void RemoveLeftoverTemporaryFiles(const std::string& directory)
{
    const auto oldest = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    RemoveTemporaryFilesIf(directory, [&](const fs::path& path, const std::string&) {
        std::error_code ec;
        const auto written = fs::last_write_time(path, ec);
        return !ec && written <= oldest;
    });
}

namespace {

// The reason a folder could not be made, for a message.
std::string FolderFault(const fs::path& path, const std::error_code& ec)
{
    std::error_code ignored;
    if (fs::exists(path, ignored) && !fs::is_directory(path, ignored))
        return "a file of that name is in the way";
    // A file in place of one of its parents.
    for (fs::path parent = path.parent_path(); !parent.empty() && parent != parent.root_path();
         parent = parent.parent_path())
        if (fs::exists(parent, ignored) && !fs::is_directory(parent, ignored))
            return "the file " + QuotedPath(FromFsPath(parent)) + " is in the way";
    return ec.message();
}

} // namespace

void MakeDirectories(const std::string& path)
{
    if (path.empty() || HoldsNul(path))
        throw EngineError("Unable to create folder " + QuotedPath(path) + ": no such name can be made");
    const fs::path target = ToFsPath(path);
    std::error_code ec;
    fs::create_directories(target, ec);
    if (!ec && fs::is_directory(target, ec))
        return;
    throw EngineError("Unable to create folder " + QuotedPath(path) + ": " + FolderFault(target, ec));
}

void EnterDirectory(const std::string& path)
{
    std::error_code ec;
    fs::current_path(ToFsPath(path), ec);
    if (ec)
        throw EngineError("Unable to enter folder " + QuotedPath(path) + ": " + ec.message());
}

bool SameFileContent(const std::string& a, const std::string& b)
{
    std::error_code ec1, ec2;
    const auto sizeA = fs::file_size(ToFsPath(a), ec1);
    const auto sizeB = fs::file_size(ToFsPath(b), ec2);
    if (ec1 || ec2 || sizeA != sizeB)
        return false;
    return ReadWholeFile(a) == ReadWholeFile(b);
}

bool ChangedBefore(const std::string& a, const std::string& b)
{
    std::error_code ec1, ec2;
    const auto timeA = fs::last_write_time(ToFsPath(a), ec1);
    const auto timeB = fs::last_write_time(ToFsPath(b), ec2);
    return !ec1 && !ec2 && timeA < timeB;
}

void CopyFileAtomically(const std::string& from, const std::string& to)
{
    const std::string content = ReadWholeFile(from);
    std::error_code ec;
    const auto changed = fs::last_write_time(ToFsPath(from), ec);
    WriteFileAtomically(to, content);
    if (!ec)
        fs::last_write_time(ToFsPath(to), changed, ec);   // a copy without the time is still a copy
}

void RemoveTemporaryFilesOfEndedWriters(const std::string& directory)
{
    RemoveTemporaryFilesIf(directory, [](const fs::path&, const std::string& name) {
        // ".hl-PID-N.tmp"
        const size_t dash = name.find('-', 4);
        const std::string pid = name.substr(4, dash - 4);
        if (pid.size() > 9)
            return false;
        const unsigned long id = std::stoul(pid);
        return id != platform::CurrentProcessId() && !platform::ProcessRunning(id);
    });
}

bool IsNoRegularFile(const std::string& path)
{
    if (path.empty() || HoldsNul(path))
        return false;
    std::error_code ec;
    const fs::file_status status = fs::status(ToFsPath(path), ec);
    return !ec && fs::exists(status) && !fs::is_regular_file(status);
}

} // namespace hl
