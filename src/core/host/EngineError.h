// The one error type of the engine. Its message is the text the user sees in
// the error box (or on standard error from the command line), word for word.
#pragma once

#include <stdexcept>
#include <string>

namespace hl {

class EngineError : public std::runtime_error {
public:
    explicit EngineError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace hl
