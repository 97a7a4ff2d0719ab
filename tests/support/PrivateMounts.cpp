/*
 * Mounts file systems inside a private mount namespace; each mount belongs to one ScopedMount,
 * whose destructor detaches it.
 */
#include "support/PrivateMounts.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace hl::test {

bool PrivateMountsAvailable()
{
    // The static initializer runs once, so later calls repeat the first answer.
    static const bool available = [] {
        if (unshare(CLONE_NEWNS) != 0)
            return false;
        // Nothing mounted here may reach the mounts of other processes.
        return mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    return available;
}

namespace {

void Require(bool ok, const std::string& what)
{
    if (!ok)
        throw std::runtime_error(what + ": " + std::strerror(errno));
}

} // namespace

ScopedMount ScopedMount::SmallFileSystem(const std::string& dir, size_t bytes)
{
    Require(PrivateMountsAvailable(), "no private mount namespace");
    const std::string data = "size=" + std::to_string(bytes) + ",mode=0777";
    Require(mount("hltest", dir.c_str(), "tmpfs", 0, data.c_str()) == 0, "mount tmpfs on " + dir);
    return ScopedMount(dir);
}

ScopedMount ScopedMount::ReadOnly(const std::string& dir)
{
    Require(PrivateMountsAvailable(), "no private mount namespace");
    Require(mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0, "bind mount " + dir);
    // Takes ownership before the remount, so that a failing remount still unmounts the bind mount.
    ScopedMount scoped(dir);
    // Linux ignores MS_RDONLY when a bind mount is first made, so it takes a second call.
    Require(mount(nullptr, dir.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0,
            "read-only remount " + dir);
    return scoped;
}

ScopedMount::~ScopedMount()
{
    // An empty dir_ marks a moved-from object, whose mount now belongs to another.
    if (!dir_.empty())
        umount2(dir_.c_str(), MNT_DETACH);
}

} // namespace hl::test
