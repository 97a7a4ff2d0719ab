/*
 * Turns failed checks into exceptions and gives the targets a directory to write in. The first
 * EnterScratch call creates a root for the process and registers its removal; later calls reuse
 * it. RunOne turns an escaping std::exception into a message and an abort.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <random>

#include <unistd.h>

namespace fs = std::filesystem;

namespace hl::fuzz {

void Violated(const char* what, const char* file, int line)
{
    throw PropertyViolation(std::string(file) + ":" + std::to_string(line) + ": property violated: " + what);
}

namespace {

const fs::path& ScratchRoot()
{
    // Never destroyed, so that the removal at exit still knows it.
    static const fs::path* root = [] {
        // Where scripts/fuzz.sh says, else memory-backed when the system has
        // it: the targets write files for every input.
        std::error_code ec;
        const char* given = std::getenv("HONORLEDGER_FUZZ_SCRATCH");
        // An empty variable counts as unset.
        fs::path base = given && *given ? fs::path(given)
                        : fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                            ? fs::path("/dev/shm")
                            : fs::temp_directory_path();
        // Process id and random number keep fuzzers running side by side out of each other's
        // files.
        auto* dir = new fs::path(base / ("honorledger-fuzz-" + std::to_string(getpid()) + "-"
                                         + std::to_string(std::random_device{}() % 100000)));
        fs::create_directories(*dir);
        // Steps out of the scratch directory before deleting it. The error_code overloads report
        // failures without throwing, as an exception leaving an exit handler would terminate the
        // process.
        std::atexit([] {
            std::error_code ignored;
            fs::current_path(fs::temp_directory_path(), ignored);
            fs::remove_all(ScratchRoot(), ignored);
        });
        return dir;
    }();
    return *root;
}

} // namespace

std::string EnterScratch(const std::string& name)
{
    const fs::path dir = ScratchRoot() / name;
    fs::create_directories(dir);
    fs::current_path(dir);
    return dir.string();
}

int RunOne(Target target, const std::uint8_t* data, std::size_t size)
{
    try {
        // The view carries the size, so NUL bytes in the input reach the target.
        target(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::abort();
    }
    return 0;
}

} // namespace hl::fuzz
