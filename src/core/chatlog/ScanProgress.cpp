/*
 * Prepares a progress count: the totals come from the file list, the done counts stay zero.
 */
#include "chatlog/ScanProgress.h"

namespace hl {

ScanProgress ScanProgress::Before(const std::vector<ChatLogFile>& files)
{
    ScanProgress state;
    state.filesTotal = files.size();
    for (const auto& file : files)
        state.bytesTotal += file.size;
    return state;
}

} // namespace hl
