// The plaques (the "monument" requirements) of a History badge, and the two
// texts that the badge table gives them: what to read, and where.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace hl::convert {

// One plaque (a "monument" requirement) of a History badge.
struct Plaque {
    std::string zone;   // empty when the bundle names none
    std::optional<std::array<double, 3>> coords;
    std::string notes;
    std::string kind;   // what stands there: "plaque", "pedestal" or "object"
};

// "Read the 6 plaques in Nova Praetoria.", "Read the 4 plaques: 1 in
// Mercy Island, 2 in Port Oakes and 1 in an unnamed zone."
std::string PlaquesToRead(const std::vector<Plaque>& plaques);

// "Mercy Island (-907, 97, -380): Located right up against the wall.
// Port Oakes (...): ..." in the bundle's order of the plaques.
std::string PlacesOfPlaques(const std::vector<Plaque>& plaques);

} // namespace hl::convert
