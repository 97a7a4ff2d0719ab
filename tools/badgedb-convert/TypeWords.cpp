// The bundle's badge types and the badge table's type words.
#include "BundleConversion.h"

#include "host/EngineError.h"

namespace hl::convert {

// The list is built on the first call and then shared, so the returned reference stays valid
// between calls. A vector keeps the pairs in the order written here.
const std::vector<std::pair<std::string, std::string>>& TypeWords()
{
    static const std::vector<std::pair<std::string, std::string>> words = {
        {"exploration", "Exploration"},
        {"history", "History"},
        {"accomplishment", "Accomplishment"},
        {"achievement", "Achievement"},
        {"accolade", "Accolade"},
        {"gladiator", "Gladiator"},
        {"veteran", "Veteran"},
        {"pvp", "PVP"},
        {"invention", "Invention"},
        {"defeat", "Defeat"},
        {"event", "Event"},
        {"ouroboros", "Ouroboros"},
        {"consignment", "Consignment"},
        {"day-job", "Day Job"},
        {"architect-entertainment", "Architect"},
    };
    return words;
}

std::string TypeWord(std::string_view bundleType)
{
    // The comparison is exact: "day-job" gives "Day Job", while "Day-Job" or an empty type runs
    // through the list and throws.
    for (const auto& [type, word] : TypeWords())
        if (type == bundleType)
            return word;
    throw EngineError("unknown badge type \"" + std::string(bundleType) + "\"");
}
} // namespace hl::convert
