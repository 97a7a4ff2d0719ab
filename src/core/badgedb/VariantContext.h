// What is known of a character that decides which of a badge's names it
// sees (and which badges it can earn). Each is empty when unknown.
#pragma once

#include <string>

namespace hl {

struct VariantContext {
    std::string morality;   // "hero", "vigilante", "villain", "rogue", "resistance", "loyalist"
    std::string origin;     // "primal" or "praetorian"
    std::string sex;        // "M" or "F"
};

} // namespace hl
