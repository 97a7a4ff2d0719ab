// The badge, game id and places tables written into a fresh SQLite file, renamed into place when complete.
#include "BadgeTableWriter.h"

#include "host/EngineError.h"
#include "text/FileSystem.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace hl::convert {

namespace {

constexpr const char* Schema =
    "create table badges ("
    " Badge text not null, DisplayName text not null, Type text not null,"
    " Description text, Notes text, X real, Y real, Z real,"
    " BundleKey text not null, SetTitleIds text, Alignment text, Sex text);"
    "create index badges_badge on badges(Badge);"
    "create index badges_displayname on badges(DisplayName);"
    "create index badges_type on badges(Type);"
    "create table gameids (GameId text primary key collate nocase, Badge text not null);"
    "create table places (Badge text not null, Zone text not null, X real, Y real, Z real,"
    " Kind text not null, Text text);"
    "create index places_badge on places(Badge);"
    "create index places_zone on places(Zone);";

constexpr const char* Insert =
    "insert into badges (Badge, DisplayName, Type, Description, Notes, X, Y, Z,"
    " BundleKey, SetTitleIds, Alignment, Sex) values (?,?,?,?,?,?,?,?,?,?,?,?)";

class Database {
public:
    explicit Database(const std::string& path)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            // No destructor runs for a constructor that throws: the handle
            // that SQLite gives even for a failed open is closed here.
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw EngineError("Unable to create \"" + path + "\": " + message);
        }
    }
    ~Database()
    {
        sqlite3_finalize(insert_);
        sqlite3_finalize(insertGameId_);
        sqlite3_finalize(insertPlace_);
        sqlite3_close(db_);
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Exec(const char* sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail("Unable to write the badge table");
    }

    void InsertGameId(const GameIdRow& row)
    {
        if (!insertGameId_
            && sqlite3_prepare_v2(db_, "insert into gameids (GameId, Badge) values (?,?)", -1, &insertGameId_, nullptr)
                   != SQLITE_OK)
            Fail("Unable to write the game id table");
        sqlite3_reset(insertGameId_);
        sqlite3_bind_text(insertGameId_, 1, row.GameId.data(), static_cast<int>(row.GameId.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insertGameId_, 2, row.Badge.data(), static_cast<int>(row.Badge.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insertGameId_) != SQLITE_DONE)
            Fail("Unable to write the game id table");
    }

    void InsertPlace(const PlaceRow& row)
    {
        if (!insertPlace_
            && sqlite3_prepare_v2(db_, "insert into places (Badge, Zone, X, Y, Z, Kind, Text) values (?,?,?,?,?,?,?)",
                                  -1, &insertPlace_, nullptr)
                   != SQLITE_OK)
            Fail("Unable to write the places table");
        sqlite3_reset(insertPlace_);
        int i = 0;
        auto text = [&](const std::string& value) {
            sqlite3_bind_text(insertPlace_, ++i, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        };
        auto real = [&](const std::optional<double>& value) {
            if (value)
                sqlite3_bind_double(insertPlace_, ++i, *value);
            else
                sqlite3_bind_null(insertPlace_, ++i);
        };
        text(row.Badge);
        text(row.Zone);
        real(row.X);
        real(row.Y);
        real(row.Z);
        text(row.Kind);
        text(row.Text);
        if (sqlite3_step(insertPlace_) != SQLITE_DONE)
            Fail("Unable to write the places table");
    }

    void InsertRow(const BadgeTableRow& row)
    {
        if (!insert_ && sqlite3_prepare_v2(db_, Insert, -1, &insert_, nullptr) != SQLITE_OK)
            Fail("Unable to write the badge table");
        sqlite3_reset(insert_);
        int i = 0;
        auto text = [&](const std::string& value) {
            sqlite3_bind_text(insert_, ++i, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        };
        auto real = [&](const std::optional<double>& value) {
            if (value)
                sqlite3_bind_double(insert_, ++i, *value);
            else
                sqlite3_bind_null(insert_, ++i);
        };
        text(row.Badge);
        text(row.DisplayName);
        text(row.Type);
        text(row.Description);
        text(row.Notes);
        real(row.X);
        real(row.Y);
        real(row.Z);
        text(row.BundleKey);
        text(row.SetTitleIds);
        text(row.Alignment);
        text(row.Sex);
        if (sqlite3_step(insert_) != SQLITE_DONE)
            Fail("Unable to write the badge table");
    }

private:
    [[noreturn]] void Fail(const std::string& what)
    {
        throw EngineError(what + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* insertGameId_ = nullptr;
    sqlite3_stmt* insertPlace_ = nullptr;
};

} // namespace

void WriteBadgeTable(const std::string& path, const std::vector<BadgeTableRow>& rows,
                     const std::vector<GameIdRow>& gameIds, const std::vector<PlaceRow>& places)
{
    const std::string part = path + ".part";
    std::error_code ec;
    std::filesystem::remove(ToFsPath(part), ec);
    try {
        {
            Database db(part);
            db.Exec("pragma journal_mode = off");
            db.Exec("begin");
            db.Exec(Schema);
            for (const auto& row : rows)
                db.InsertRow(row);
            for (const auto& row : gameIds)
                db.InsertGameId(row);
            for (const auto& row : places)
                db.InsertPlace(row);
            db.Exec("commit");
        }
        std::filesystem::rename(ToFsPath(part), ToFsPath(path));
    } catch (const std::filesystem::filesystem_error&) {
        std::filesystem::remove(ToFsPath(part), ec);
        throw EngineError("Unable to create file \"" + path + "\"");
    } catch (...) {
        std::filesystem::remove(ToFsPath(part), ec);
        throw;
    }
}

} // namespace hl::convert
