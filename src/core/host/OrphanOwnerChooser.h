// How the import asks its host which character receives the badges met
// before the first login line of a chat log ("orphans").
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hl {

class OrphanOwnerChooser {
public:
    virtual ~OrphanOwnerChooser() = default;

    // Shows the orphan badges (sorted, distinct display names) and lets the
    // user pick one of the characters whose badge list file lies in or below
    // `directory` (the output directory with a separator appended unless it is
    // empty or ends in one). Returns the chosen name as the user saw it, or
    // nothing when the user cancelled.
    virtual std::optional<std::string> ChooseOrphanOwner(const std::vector<std::string>& orphanBadges,
                                                         const std::string& directory) = 0;
};

} // namespace hl
