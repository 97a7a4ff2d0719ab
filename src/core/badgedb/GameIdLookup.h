// The game's own badge ids (as a character's build save file lists them) to
// badges, through the badge database's table gameids (GameId, letter case
// ignored; Badge, a key of the badge table).
#pragma once

#include "badgedb/Query.h"

#include <optional>
#include <string>
#include <string_view>

namespace hl {

class BadgeDatabase;

class GameIdLookup {
public:
    struct Badge {
        std::string badge;         // the badge's name for characters who earn it under the id
        std::string displayName;   // its display name: the first row of the badge table with that name
    };

    // Prepares the lookup on the connected `data`, which must stay connected
    // while this lives. Throws EngineError when the database has no game ids
    // to look up.
    explicit GameIdLookup(BadgeDatabase& data);

    // The badge of `gameId`, letter case ignored; nothing when the id is
    // unknown or names no row of the badge table.
    std::optional<Badge> Find(std::string_view gameId);

private:
    Query query_;
};

} // namespace hl
