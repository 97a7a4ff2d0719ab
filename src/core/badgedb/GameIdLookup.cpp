#include "badgedb/GameIdLookup.h"

#include "host/EngineError.h"

#include <sqlite3.h>

namespace hl {

namespace {

constexpr std::string_view Statement =
    "select g.Badge, b.DisplayName from gameids g join badges b on b.Badge = g.Badge"
    " where g.GameId = ? order by b.rowid limit 1";

std::string ColumnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

} // namespace

GameIdLookup::GameIdLookup(sqlite3* db) : db_(db)
{
    if (sqlite3_prepare_v2(db_, Statement.data(), static_cast<int>(Statement.size()), &statement_, nullptr)
        != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        throw EngineError("The badge database holds no game badge ids: " + message);
    }
}

GameIdLookup::~GameIdLookup() { sqlite3_finalize(statement_); }

std::optional<GameIdLookup::Badge> GameIdLookup::Find(std::string_view gameId)
{
    sqlite3_reset(statement_);
    sqlite3_bind_text(statement_, 1, gameId.data(), static_cast<int>(gameId.size()), SQLITE_TRANSIENT);
    const int step = sqlite3_step(statement_);
    if (step == SQLITE_DONE)
        return std::nullopt;
    if (step != SQLITE_ROW)
        throw EngineError(std::string("Unable to look up a game badge id: ") + sqlite3_errmsg(db_));
    Badge found{ColumnText(statement_, 0), ColumnText(statement_, 1)};
    sqlite3_reset(statement_);
    return found;
}

} // namespace hl
