/*
 * Finds the badge of a game id with one joined statement. The constructor runs it once with an
 * empty id to bring out database errors early; each later lookup binds its own id to the same
 * text.
 */
#include "badgedb/GameIdLookup.h"

#include "host/EngineError.h"

namespace hl {

namespace {

// The inner join drops an id whose Badge has no row in badges; rowid order with limit 1 picks the
// first row when several share that name.
constexpr const char* Statement =
    "select g.Badge, b.DisplayName from gameids g join badges b on b.Badge = g.Badge"
    " where g.GameId = ? order by b.rowid limit 1";

} // namespace

GameIdLookup::GameIdLookup(BadgeDatabase& data) : query_(data)
{
    // Prepared once here, so that a database without the table says so
    // before anything is looked up.
    query_.SetStatement(Statement, {std::string()});
    try {
        query_.Open();
    } catch (const EngineError& e) {
        throw EngineError(std::string("The badge database holds no game badge ids: ") + e.what());
    }
    query_.Close();
}

std::optional<GameIdLookup::Badge> GameIdLookup::Find(std::string_view gameId)
{
    query_.SetStatement(Statement, {std::string(gameId)});
    try {
        query_.Open();
    } catch (const EngineError& e) {
        throw EngineError(std::string("Unable to look up a game badge id: ") + e.what());
    }
    std::optional<Badge> found;
    if (query_.RowCount() > 0)
        found = Badge{query_.FieldText("Badge"), query_.FieldText("DisplayName")};
    query_.Close();
    return found;
}

} // namespace hl
