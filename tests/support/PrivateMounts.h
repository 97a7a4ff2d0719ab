// Mounts for the fault tests: a small file system that fills up, a directory
// made read-only even for root. They are made in a mount namespace of the
// test process's own, so no other process sees them and they go when the
// process ends; each is unmounted again when its ScopedMount goes.
#pragma once

#include <string>

namespace hl::test {

// Whether this process may mount: enters a private mount namespace on the
// first call (needs root, or CAP_SYS_ADMIN).
bool PrivateMountsAvailable();

class ScopedMount {
public:
    // A memory file system of `bytes` at the existing directory `dir`.
    static ScopedMount SmallFileSystem(const std::string& dir, size_t bytes);
    // `dir` mounted on itself read-only: its files stay, nothing can be written.
    static ScopedMount ReadOnly(const std::string& dir);

    ScopedMount(ScopedMount&& other) noexcept : dir_(std::move(other.dir_)) { other.dir_.clear(); }
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;
    ~ScopedMount();

private:
    explicit ScopedMount(std::string dir) : dir_(std::move(dir)) {}
    std::string dir_;
};

} // namespace hl::test
