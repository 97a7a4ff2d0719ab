// The error of a file that could not be written: its message is the one the
// user has always seen ("Unable to create file \"PATH\""), and it carries the
// reason besides, as the system gave it ("Permission denied", "No space left
// on device") or as the file layer found it ("the file is read-only"); empty
// when none is known. A window that has room for it shows the reason too.
#pragma once

#include "host/EngineError.h"

#include <string>

namespace hl {

class WriteFailure : public EngineError {
public:
    WriteFailure(const std::string& message, std::string reason) : EngineError(message), reason_(std::move(reason)) {}

    const std::string& Reason() const { return reason_; }

    // The message with its reason after a colon, when there is one.
    std::string WithReason() const { return reason_.empty() ? std::string(what()) : what() + (": " + reason_); }

private:
    std::string reason_;
};

} // namespace hl
