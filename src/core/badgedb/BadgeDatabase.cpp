#include "badgedb/BadgeDatabase.h"

#include "host/EngineError.h"
#include "host/OutputPane.h"
#include "text/FileSystem.h"

#include <sqlite3.h>

namespace hl {

TData1::TData1()
    : SQLQuery1(*this),
      SQLQuery2(*this),
      Counter(*this),
      Zones(*this, "select distinct Description from badges where Type = 'Exploration'")
{
}

TData1::~TData1()
{
    Zones.Close();
    SQLQuery1.Close();
    CloseDatabase();
}

void TData1::OpenDatabase()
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
    // Every query reads through one transaction that lasts until the
    // connection closes, so a run of lookups takes the file lock once.
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    db_ = db;
}

void TData1::CloseDatabase()
{
    SQLQuery1.Close();
    Zones.Close();
    if (!db_)
        return;
    // Disconnecting releases every query's statement.
    SQLQuery1.Finalize();
    SQLQuery2.Finalize();
    Counter.Finalize();
    Zones.Finalize();
    sqlite3_close(db_);
    db_ = nullptr;
}

std::string TData1::LookupDisplayName(std::string_view key, OutputPane& pane)
{
    SQLQuery1.Close();
    SQLQuery1.SetStatement("select DisplayName from badges where Badge = ?", {std::string(key)});
    SQLQuery1.Open();
    std::string result(key);
    SQLQuery1.First();
    if (!SQLQuery1.Eof())
        result = SQLQuery1.FieldText("DisplayName");
    else
        pane.AppendOutputLine("ERROR " + std::string(key) + " badge not found.");
    return result;
}

int TData1::CountBadgesOfType(std::string_view type)
{
    Counter.Close();
    Counter.SetStatement("select count(distinct DisplayName) as badgecount from badges where Type = ?",
                         {std::string(type)});
    try {
        Counter.Open();
        Counter.First();
        int count = static_cast<int>(Counter.FieldInteger("badgecount"));
        Counter.Close();
        return count;
    } catch (...) {
        Counter.Close();
        throw;
    }
}

} // namespace hl
