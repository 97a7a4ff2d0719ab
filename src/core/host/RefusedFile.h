// The error of a file that an import refuses before it writes anything: an
// export that is broken, a gzip stream cut short, a build file that is not
// as the game saves it. Its message says what is wrong; nothing has changed
// on the disk, so the program can say so plainly and go on.
#pragma once

#include "host/EngineError.h"

#include <string>

namespace hl {

class RefusedFile : public EngineError {
public:
    explicit RefusedFile(const std::string& message) : EngineError(message) {}
};

} // namespace hl
