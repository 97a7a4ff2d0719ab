// The badge, game id and places tables written into a fresh SQLite file, renamed into place when complete.
#include "BadgeTableWriter.h"

#include "host/EngineError.h"
#include "text/FileSystem.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace hl::convert {

namespace {

// Run as one script inside the writer's transaction, before the first insert, because SQLite can
// only prepare an insert for a table that exists. X, Y, Z and Count may be NULL, which stands for
// an unknown value and differs from 0.
constexpr const char* Schema =
    "create table badges ("
    " Badge text not null, DisplayName text not null, Type text not null,"
    " Description text, Notes text, X real, Y real, Z real,"
    " BundleKey text not null, SetTitleIds text, Alignment text, Sex text,"
    " Moralities text not null, InTotals integer not null, Released text, BadgeText text, Effect text,"
    " Links text, Icon text not null);"
    "create index badges_badge on badges(Badge);"
    "create index badges_displayname on badges(DisplayName);"
    "create index badges_type on badges(Type);"
    "create table gameids (GameId text primary key collate nocase, Badge text not null);"
    "create table places (Badge text not null, Zone text not null, X real, Y real, Z real,"
    " Kind text not null, Text text);"
    "create index places_badge on places(Badge);"
    "create index places_zone on places(Zone);"
    "create table requirements (Badge text not null, Requirement text not null, Kind text not null,"
    " Alternative integer not null, Zone text, X real, Y real, Z real, Number text, Count integer, Text text,"
    " Target text, Marker text, Inscription text);"
    "create index requirements_badge on requirements(Badge);"
    "create index requirements_zone on requirements(Zone);"
    "create table badgeicons (Badge text not null, Alignment text, Sex text, Icon text not null);"
    "create index badgeicons_badge on badgeicons(Badge);"
    "create table icons (Path text primary key, Png blob not null);"
    "create index badges_bundlekey on badges(BundleKey);";

// InsertRow binds by position, so the column list, the 19 placeholders and the order of its bind
// calls must change together. A swapped pair of text columns would be stored without any error.
constexpr const char* Insert =
    "insert into badges (Badge, DisplayName, Type, Description, Notes, X, Y, Z,"
    " BundleKey, SetTitleIds, Alignment, Sex, Moralities, InTotals, Released, BadgeText, Effect, Links, Icon)"
    " values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

// Owns one SQLite connection and a prepared insert per table. Each statement is prepared when its
// first row arrives and then reused for the rest, so a table without rows never prepares one and
// the schema must have been run before any insert.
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
    // The statements go first, since sqlite3_close refuses to close a connection that still has
    // unfinalized ones. Finalizing a null pointer does nothing, so tables that got no rows need no
    // check.
    ~Database()
    {
        sqlite3_finalize(insert_);
        sqlite3_finalize(insertGameId_);
        sqlite3_finalize(insertPlace_);
        sqlite3_finalize(insertRequirement_);
        sqlite3_finalize(insertIconVariant_);
        sqlite3_finalize(insertIcon_);
        sqlite3_close(db_);
    }
    // A copy would finalize the same statements and close the same handle a second time.
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs every statement in the text, which may hold several separated by semicolons, and stops
    // at the first one that fails.
    void Exec(const char* sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail("Unable to write the badge table");
    }

    // The other inserts follow the same steps: prepare once, reset, bind, step. GameId is a
    // primary key that ignores letter case, so a second id differing only in case makes the step
    // fail and the whole write with it.
    void InsertGameId(const GameIdRow& row)
    {
        if (!insertGameId_
            && sqlite3_prepare_v2(db_, "insert into gameids (GameId, Badge) values (?,?)", -1, &insertGameId_, nullptr)
                   != SQLITE_OK)
            Fail("Unable to write the game id table");
        // SQLite refuses new bindings on a statement that was stepped and not reset, so this has
        // to precede the binds.
        sqlite3_reset(insertGameId_);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the statement keeps no pointer into the
        // row between calls.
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
        // SQLite numbers parameters from 1, and the helpers raise the counter before they bind.
        // The order of the calls below therefore has to match the column list of the statement.
        int i = 0;
        auto text = [&](const std::string& value) {
            sqlite3_bind_text(insertPlace_, ++i, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        };
        // A missing coordinate still uses up its parameter; skipping it would shift every later
        // value one column to the left.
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

    // Takes 14 values in the order of the column list above the placeholders. Alternative is bound
    // as a plain integer, while Count is optional and becomes NULL when the requirement states
    // none.
    void InsertRequirement(const RequirementRow& row)
    {
        if (!insertRequirement_
            && sqlite3_prepare_v2(db_,
                                  "insert into requirements (Badge, Requirement, Kind, Alternative, Zone, X, Y, Z,"
                                  " Number, Count, Text, Target, Marker, Inscription)"
                                  " values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                                  -1, &insertRequirement_, nullptr)
                   != SQLITE_OK)
            Fail("Unable to write the requirements table");
        sqlite3_reset(insertRequirement_);
        int i = 0;
        auto text = [&](const std::string& value) {
            sqlite3_bind_text(insertRequirement_, ++i, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        };
        auto real = [&](const std::optional<double>& value) {
            if (value)
                sqlite3_bind_double(insertRequirement_, ++i, *value);
            else
                sqlite3_bind_null(insertRequirement_, ++i);
        };
        text(row.Badge);
        text(row.Requirement);
        text(row.Kind);
        sqlite3_bind_int(insertRequirement_, ++i, row.Alternative);
        text(row.Zone);
        real(row.X);
        real(row.Y);
        real(row.Z);
        text(row.Number);
        // Bound as 64 bits because the conversion reads counts as long long.
        if (row.Count)
            sqlite3_bind_int64(insertRequirement_, ++i, *row.Count);
        else
            sqlite3_bind_null(insertRequirement_, ++i);
        text(row.Text);
        text(row.Target);
        text(row.Marker);
        text(row.Inscription);
        if (sqlite3_step(insertRequirement_) != SQLITE_DONE)
            Fail("Unable to write the requirements table");
    }

    void InsertIconVariant(const IconVariantRow& row)
    {
        if (!insertIconVariant_
            && sqlite3_prepare_v2(db_, "insert into badgeicons (Badge, Alignment, Sex, Icon) values (?,?,?,?)", -1,
                                  &insertIconVariant_, nullptr)
                   != SQLITE_OK)
            Fail("Unable to write the badge icons table");
        sqlite3_reset(insertIconVariant_);
        int i = 0;
        // An empty Alignment or Sex is stored as empty text, not as NULL, so queries must compare
        // with ''.
        for (const std::string* value : {&row.Badge, &row.Alignment, &row.Sex, &row.Icon})
            sqlite3_bind_text(insertIconVariant_, ++i, value->data(), static_cast<int>(value->size()),
                              SQLITE_TRANSIENT);
        if (sqlite3_step(insertIconVariant_) != SQLITE_DONE)
            Fail("Unable to write the badge icons table");
    }

    void InsertIcon(const IconRow& row)
    {
        if (!insertIcon_
            && sqlite3_prepare_v2(db_, "insert into icons (Path, Png) values (?,?)", -1, &insertIcon_, nullptr)
                   != SQLITE_OK)
            Fail("Unable to write the icons table");
        sqlite3_reset(insertIcon_);
        sqlite3_bind_text(insertIcon_, 1, row.Path.data(), static_cast<int>(row.Path.size()), SQLITE_TRANSIENT);
        // Bound as a blob with its length, so zero bytes inside the image are kept. The path is
        // the primary key, which means a path may occur only once in the list; ReadIcons delivers
        // it that way.
        sqlite3_bind_blob(insertIcon_, 2, row.Png.data(), static_cast<int>(row.Png.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insertIcon_) != SQLITE_DONE)
            Fail("Unable to write the icons table");
    }

    // Writes one row per badge name, so several rows can share a BundleKey. The calls below follow
    // the column order of Insert: Badge is parameter 1, X is 6, BundleKey is 9 and Icon is 19.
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
        text(row.Moralities);
        // Goes past the helpers, so it has to raise the counter itself.
        sqlite3_bind_int(insert_, ++i, row.InTotals);
        text(row.Released);
        text(row.BadgeText);
        text(row.Effect);
        text(row.Links);
        text(row.Icon);
        if (sqlite3_step(insert_) != SQLITE_DONE)
            Fail("Unable to write the badge table");
    }

private:
    // SQLite keeps the message of the latest call only, so this has to be called directly after
    // the one that failed, before anything else uses the connection.
    [[noreturn]] void Fail(const std::string& what)
    {
        throw EngineError(what + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
    }

    // Owned; opened by the constructor and closed last by the destructor.
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* insertGameId_ = nullptr;
    sqlite3_stmt* insertPlace_ = nullptr;
    sqlite3_stmt* insertRequirement_ = nullptr;
    sqlite3_stmt* insertIconVariant_ = nullptr;
    sqlite3_stmt* insertIcon_ = nullptr;
};

} // namespace

// Builds the whole database under a temporary name and moves it to the target as the final step.
// On an exception the partial file is deleted and the target stays as it was.
void WriteBadgeTable(const std::string& path, const std::vector<BadgeTableRow>& rows,
                     const std::vector<GameIdRow>& gameIds, const std::vector<PlaceRow>& places,
                     const std::vector<RequirementRow>& requirements,
                     const std::vector<IconVariantRow>& iconVariants, const std::vector<IconRow>& icons)
{
    const std::string part = path + ".part";
    std::error_code ec;
    // A leftover from an interrupted run would already hold the tables, and creating them again
    // would fail. The error code is ignored because usually there is nothing to remove.
    std::filesystem::remove(ToFsPath(part), ec);
    try {
        {
            // The inner block closes the connection before the rename and, when something throws,
            // before the handlers delete the file. Windows would not normally let an open database
            // file be moved or removed.
            Database db(part);
            // Without a journal SQLite cannot roll back, which is acceptable here as a failed file
            // is thrown away whole. The mode cannot be changed inside a transaction, so this comes
            // before "begin".
            db.Exec("pragma journal_mode = off");
            // One transaction around all rows spares a separate commit to disk for each insert.
            db.Exec("begin");
            db.Exec(Schema);
            for (const auto& row : rows)
                db.InsertRow(row);
            for (const auto& row : gameIds)
                db.InsertGameId(row);
            for (const auto& row : places)
                db.InsertPlace(row);
            for (const auto& row : requirements)
                db.InsertRequirement(row);
            for (const auto& row : iconVariants)
                db.InsertIconVariant(row);
            for (const auto& row : icons)
                db.InsertIcon(row);
            db.Exec("commit");
        }
        std::filesystem::rename(ToFsPath(part), ToFsPath(path));
    } catch (const std::filesystem::filesystem_error&) {
        std::filesystem::remove(ToFsPath(part), ec);
        // Replaces the library's exception so that callers deal with EngineError and see the
        // target's name, not the temporary one.
        throw EngineError("Unable to create file \"" + path + "\"");
    } catch (...) {
        std::filesystem::remove(ToFsPath(part), ec);
        throw;
    }
}

void WriteBadgeTable(const std::string& path, const Conversion& conversion, const std::vector<IconRow>& icons)
{
    WriteBadgeTable(path, conversion.rows, conversion.gameIds, conversion.places, conversion.requirements,
                    conversion.iconVariants, icons);
}

} // namespace hl::convert
