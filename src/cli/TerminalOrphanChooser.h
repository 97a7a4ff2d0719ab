// The orphan owner choice of the command line: a name given with
// --orphans-to, else a numbered question on a terminal, else cancel.
#pragma once

#include "host/OrphanOwnerChooser.h"

#include <optional>
#include <string>

namespace hl::cli {

class TerminalOrphanChooser : public OrphanOwnerChooser {
public:
    // The name to accept without asking; it must be one of the listed characters.
    std::optional<std::string> presetOwner;

    std::optional<std::string> ChooseOrphanOwner(const std::vector<std::string>& orphanBadges,
                                                 const std::string& directory) override;
};

} // namespace hl::cli
