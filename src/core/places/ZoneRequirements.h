// How many requirements each character of a zone's answer still has to meet
// there: the stops of its route through the zone (one per requirement with
// a place there, as `zones` counts them), over the badges its morality can
// earn.
#pragma once

#include "roster/WhoNeeds.h"

namespace hl {

class PlaceCatalog;

// Sets `requirements` of every character of `answer`.
void CountZoneRequirements(const Roster& roster, const PlaceCatalog& places, ZoneNeeds& answer);

} // namespace hl
