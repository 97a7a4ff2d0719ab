/*
 * Makes unopenable entries and write-protected directories by POSIX means: the file of a bound
 * socket, and the owner's write bit.
 */
#include "support/PlatformFiles.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace hl::test {

UnopenableFile::UnopenableFile(const std::string& path)
{
    // bind creates the entry at the path; open() on a socket file fails for root too, which
    // permission bits could not achieve.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0)
            close(fd);
        throw std::runtime_error("cannot make a socket at " + path);
    }
    handle_ = fd;
}

UnopenableFile::~UnopenableFile() { close(static_cast<int>(handle_)); }

bool DenyWritingInto(const std::filesystem::path& dir)
{
    // Root ignores the write bit, so the caller learns that nothing was denied.
    if (geteuid() == 0)
        return false;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    return true;
}

void AllowWritingInto(const std::filesystem::path& dir)
{
    std::filesystem::permissions(dir, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

} // namespace hl::test
