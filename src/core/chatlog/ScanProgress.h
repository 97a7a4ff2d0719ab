// How far a reading of chat log files has come (a scan, the journal's fill,
// an import of many characters), in files and bytes, for a progress bar.
#pragma once

#include "chatlog/ChatLogFiles.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace hl {

struct ScanProgress {
    size_t filesDone = 0;
    size_t filesTotal = 0;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;

    // Nothing done yet of reading `files`.
    static ScanProgress Before(const std::vector<ChatLogFile>& files);
};
using ScanProgressCallback = std::function<void(const ScanProgress&)>;

} // namespace hl
