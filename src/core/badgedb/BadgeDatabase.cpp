#include "badgedb/BadgeDatabase.h"

#include "host/EngineError.h"
#include "host/OutputPane.h"
#include "text/FileSystem.h"

#include <sqlite3.h>

namespace hl {

BadgeDatabase::BadgeDatabase()
    : badgeRows(*this),
      requirementRows(*this),
      typeCount(*this),
      explorationZones(*this, "select distinct Description from badges where Type = 'Exploration'")
{
}

BadgeDatabase::~BadgeDatabase()
{
    explorationZones.Close();
    badgeRows.Close();
    CloseDatabase();
}

void BadgeDatabase::OpenDatabase()
{
    if (db_)
        return;
    // SQLite would wait for ever on a pipe, and read a device as a database.
    if (FileExists(BadgeDatabaseName) && !RegularFileExists(BadgeDatabaseName))
        throw EngineError(std::string("Unable to open badge database \"") + BadgeDatabaseName + "\": not a file");
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(BadgeDatabaseName, &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw EngineError(std::string("Unable to open badge database \"") + BadgeDatabaseName + "\": " + message);
    }
    // Temporary tables (the lookup's copy of the keys) stay in memory.
    sqlite3_exec(db, "pragma temp_store = memory", nullptr, nullptr, nullptr);
    // Every query reads through one transaction that lasts until the
    // connection closes, so a run of lookups takes the file lock once.
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    db_ = db;
}

void BadgeDatabase::CloseDatabase()
{
    badgeRows.Close();
    explorationZones.Close();
    if (!db_)
        return;
    // Disconnecting releases every query's statement.
    keyLookup_.reset();
    badgeRows.Finalize();
    requirementRows.Finalize();
    typeCount.Finalize();
    explorationZones.Finalize();
    sqlite3_close(db_);
    db_ = nullptr;
}

std::string BadgeDatabase::LookupDisplayName(std::string_view key, OutputPane& pane, bool* unknown)
{
    if (unknown)
        *unknown = false;
    badgeRows.Close();
    if (!db_)
        throw EngineError("Database not connected");
    if (!keyLookup_)
        keyLookup_ = std::make_unique<BadgeKeyLookup>(db_);
    if (auto displayName = keyLookup_->Find(key))
        return std::move(*displayName);
    pane.AppendOutputLine("ERROR " + std::string(key) + " badge not found.");
    if (unknown)
        *unknown = true;
    return std::string(key);
}

int BadgeDatabase::CountBadgesOfType(std::string_view type)
{
    typeCount.Close();
    typeCount.SetStatement("select count(distinct DisplayName) as badgecount from badges where Type = ?",
                         {std::string(type)});
    try {
        typeCount.Open();
        typeCount.First();
        int count = static_cast<int>(typeCount.FieldInteger("badgecount"));
        typeCount.Close();
        return count;
    } catch (...) {
        typeCount.Close();
        throw;
    }
}

} // namespace hl
