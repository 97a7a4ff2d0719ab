// What the fuzz targets share: a property check that names what failed, a
// scratch directory of their own, and the libFuzzer entry point. Each target
// is a function of the input's bytes that checks properties, not only that
// nothing crashes; the same function runs under libFuzzer (scripts/fuzz.sh)
// and, for the seed corpus and every input that once found a fault, in the
// normal test run (FuzzRegressionTest).
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hl::fuzz {

// A property that did not hold. Not an EngineError, so no target mistakes it
// for an error the program may report.
class PropertyViolation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] void Violated(const char* what, const char* file, int line);

#define FUZZ_CHECK(condition)                                                                                      \
    do {                                                                                                           \
        if (!(condition))                                                                                          \
            ::hl::fuzz::Violated(#condition, __FILE__, __LINE__);                                                  \
    } while (false)

// A directory of this process for the target `name`, made the current
// directory. It keeps what the target left in it; all of them are removed
// when the process ends.
std::string EnterScratch(const std::string& name);

using Target = void (*)(std::string_view input);

// Runs a target on one input as libFuzzer does: a violated property or any
// exception that escapes is reported and aborts, which libFuzzer records as
// a crash with its input.
int RunOne(Target target, const std::uint8_t* data, std::size_t size);

} // namespace hl::fuzz

#ifdef HONORLEDGER_FUZZ_MAIN
#define HONORLEDGER_FUZZ_TARGET(target)                                                                            \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)                              \
    {                                                                                                              \
        return ::hl::fuzz::RunOne(target, data, size);                                                             \
    }
#else
#define HONORLEDGER_FUZZ_TARGET(target)
#endif
