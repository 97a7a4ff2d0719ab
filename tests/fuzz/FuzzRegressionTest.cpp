// Runs every fuzz target, with all its property checks, on its seed corpus
// (tests/fuzz/corpus/<target>/) and on every input that once found a fault
// (tests/fuzz/regressions/<target>/), so the normal and sanitizer test runs
// keep each fault fixed without running the fuzzer.
#include "FuzzSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace hl::fuzz {
// Declared by hand, since the header does not have them. The parameter type and namespace must
// match the definitions, or the link fails.
void CheckChatLogImport(std::string_view input);
void CheckBadgeList(std::string_view input);
void CheckSettings(std::string_view input);
void CheckReportAndListings(std::string_view input);
} // namespace hl::fuzz

namespace fs = std::filesystem;

namespace {

struct TargetCase {
    const char* name;
    hl::fuzz::Target target;
};

// GoogleTest finds this by argument-dependent lookup and shows the target's name instead of the
// raw bytes of the struct.
void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.name; }

class FuzzInputs : public ::testing::TestWithParam<TargetCase> {};

// A kind without a directory for the target is skipped, so a target with no regressions still
// yields its corpus.
std::vector<fs::path> InputsOf(const std::string& target)
{
    std::vector<fs::path> inputs;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path dir = fs::path(HONORLEDGER_FUZZ_DIR) / kind / target;
        if (!fs::is_directory(dir))
            continue;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes the runs repeatable.
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

} // namespace

TEST_P(FuzzInputs, EveryKeptInputKeepsItsProperties)
{
    // The targets change the current directory through EnterScratch, so it is put back after the
    // loop.
    const fs::path previous = fs::current_path();
    const auto inputs = InputsOf(GetParam().name);
    // Without this, a missing or empty corpus would pass with nothing checked.
    ASSERT_FALSE(inputs.empty()) << "no seed corpus for " << GetParam().name;
    for (const fs::path& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Called directly, not through RunOne, whose abort would end the whole test program. A
        // violated property fails for this path and the loop goes on.
        EXPECT_NO_THROW(GetParam().target(bytes)) << path;
    }
    fs::current_path(previous);
}

// Each name is both the directory looked up by InputsOf and the test's suffix, so it may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs,
                         ::testing::Values(TargetCase{"chatlog_import", hl::fuzz::CheckChatLogImport},
                                           TargetCase{"badge_list", hl::fuzz::CheckBadgeList},
                                           TargetCase{"settings", hl::fuzz::CheckSettings},
                                           TargetCase{"report", hl::fuzz::CheckReportAndListings}),
                         [](const auto& info) { return std::string(info.param.name); });
