/*
 * Reduces repeated failures to one report when a problem begins and one when it ends, with active_
 * holding those still open by place.
 */
#include "watch/WatchProblems.h"

#include "host/WatchHost.h"

namespace hl {

void WatchProblems::Raise(const std::string& where, const std::string& message, const std::string& clearedLine)
{
    auto found = active_.find(where);
    if (found != active_.end()) {
        if (found->second.message == message)
            return;
        // Moved out before the erase, because Cleared still needs both texts. The host hears the
        // old problem end before the new one begins.
        const Problem old = std::move(found->second);
        active_.erase(found);
        Cleared(old);
    }
    active_.emplace(where, Problem{message, clearedLine});
    host_.WatchError(message);
}

void WatchProblems::Clear(const std::string& where)
{
    auto found = active_.find(where);
    if (found == active_.end())
        return;
    const Problem problem = std::move(found->second);
    active_.erase(found);
    Cleared(problem);
}

void WatchProblems::Cleared(const Problem& problem)
{
    host_.WatchErrorCleared(problem.message,
                            problem.clearedLine.empty() ? "Cleared: " + problem.message : problem.clearedLine);
}

} // namespace hl
