// The places of a badge as the places table holds them: the location
// requirements of an Exploration badge and the plaques of a History badge,
// each with its zone, coordinates and what stands there.
#pragma once

#include "BundleConversion.h"
#include "HistoryPlaques.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace hl::convert {

class BundleIndex;

// The kinds of place the bundle's map icons name.
inline constexpr const char* PlaceKinds[] = {"badge", "plaque", "pedestal", "object"};

// The kind a place's icon names; `otherwise` when it names none. An icon of
// another name is an EngineError: the places table knows no other kind.
std::string PlaceKind(const nlohmann::json& place, const char* otherwise);

// The places of an Exploration badge's location requirements, in bundle
// order, without a name yet. A place without a zone is left out, with a
// warning (once a badge) naming the badge's key.
std::vector<PlaceRow> ExplorationPlaces(const std::string& key, const nlohmann::json& badge, const BundleIndex& index,
                                        std::vector<std::string>& warnings);

// The places of a History badge's plaques (those with a zone), without a name yet.
std::vector<PlaceRow> PlaquePlaces(const std::vector<Plaque>& plaques);

// Adds each place once (equal zone, coordinates, kind and text make one
// place) for each of the badge's names, names first in `names` order.
void AddPlaceRows(const std::vector<std::string>& names, const std::vector<PlaceRow>& places,
                  std::vector<PlaceRow>& rows);

} // namespace hl::convert
