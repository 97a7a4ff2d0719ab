#include "journal/Journal.h"

#include "host/EngineError.h"
#include "platform/NativeFile.h"
#include "text/BadgeList.h"
#include "text/FileSystem.h"

#include <sqlite3.h>

#include <unordered_map>

namespace hl {

namespace {

// Made in one transaction when the journal is new.
constexpr const char* Schema = R"(
create table if not exists characters(
  id integer primary key,
  list_file text not null unique,
  printed_name text not null default '',
  archetype text not null default '',
  origin text not null default '',
  level integer not null default 0,
  first_seen text,
  last_seen text,
  morality text not null default '',
  world text not null default '',
  sex text not null default '',
  server text not null default '');
create table if not exists events(
  character integer not null references characters(id),
  badge text not null,
  at text,
  how text not null,
  source text not null default '',
  unique(character, badge, how));
create index if not exists events_at on events(at);
pragma user_version = 2;
)";

// From schema 1 to 2: the character's morality, world, sex and server.
constexpr const char* FromSchemaOne = R"(
alter table characters add column morality text not null default '';
alter table characters add column world text not null default '';
alter table characters add column sex text not null default '';
alter table characters add column server text not null default '';
pragma user_version = 2;
)";

std::string Text(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement, column))
                : std::string();
}

// The text is not copied: it must stay as it is until the statement is
// reset (Prepare clears the bindings before the statement's next use).
void Bind(sqlite3_stmt* statement, int index, std::string_view text)
{
    // An empty view may hold no pointer, which SQLite would take for NULL.
    sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

// An empty text is bound as NULL (not known).
void BindOrNull(sqlite3_stmt* statement, int index, const std::string& text)
{
    if (text.empty())
        sqlite3_bind_null(statement, index);
    else
        Bind(statement, index, text);
}

} // namespace

std::string JournalPath(const std::string& outputDirectory)
{
    return WithTrailingSeparator(outputDirectory) + JournalFileName;
}

std::string JournalListFile(const std::string& outputDirectory, const std::string& listPath)
{
    const std::string directory = WithTrailingSeparator(outputDirectory);
    if (!directory.empty() && listPath.size() > directory.size() && listPath.starts_with(directory))
        return listPath.substr(directory.size());
    return FromFsPath(ToFsPath(listPath).filename());
}

Journal::Journal(const std::string& outputDirectory, Access access) : path_(JournalPath(outputDirectory))
{
    const auto refuse = [&](const std::string& why) {
        if (db_)
            sqlite3_close(db_);
        db_ = nullptr;
        throw EngineError("Unable to open journal " + QuotedPath(path_) + ": " + why);
    };
    // SQLite would wait for ever on a pipe, and read a device as a database.
    if (FileExists(path_) && !RegularFileExists(path_))
        refuse("not a file");
    if (access == Access::Read && !FileExists(path_))
        refuse("no such file");
    // A journal the user made read-only stays as it is, as a list does
    // (SQLite alone would write it anyway when run by root).
    if (access == Access::Write && platform::LookAtFile(ToFsPath(path_)).readOnly)
        refuse("the file is read-only");
    // A reader opens for writing where it may: a program killed in the
    // middle of a write leaves its rollback journal, which the next
    // connection that can write plays back before anyone reads. A journal
    // that cannot be written is read as it is.
    // One connection serves one thread: no mutex around each call.
    const int flags = SQLITE_OPEN_NOMUTEX
                      | (access == Access::Read ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK && access == Access::Read) {
        sqlite3_close(db_);
        db_ = nullptr;
        rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    if (rc != SQLITE_OK)
        refuse(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    if (access == Access::Write && sqlite3_db_readonly(db_, "main") == 1)
        refuse("the file is read-only");
    // Writers come one at a time (they hold the writer lock of the lists);
    // a reader (the History view) may meet a commit under way.
    sqlite3_busy_timeout(db_, 10000);
    // A rollback journal, not WAL: the journal is one file beside the lists
    // between writes (no -wal and -shm files left lying there), it works on
    // every file system a player may keep the lists on (network shares,
    // wine's drives), and writes come in few batches (once per saving of
    // the lists), so WAL's cheaper commits would buy little.
    // synchronous=EXTRA: a commit is on the disk when it returns, so an event
    // recorded after its list was saved survives a crash or power loss as
    // the list does. FULL is not enough: a commit ends by deleting the
    // rollback file, and until the folder is flushed a power cut can bring
    // that file back, whose playback then undoes the commit. EXTRA flushes
    // the folder after the deletion. (A rollback file that a killed writer
    // left is played back and deleted by the first read of any connection,
    // before a pragma can take effect; that deletion needs no flush: playing
    // the same file back again restores the same pages, and the next commit
    // flushes the folder.)
    if (access == Access::Write) {
        if (sqlite3_exec(db_, "pragma journal_mode = delete; pragma synchronous = extra", nullptr, nullptr, nullptr)
            != SQLITE_OK)
            refuse(sqlite3_errmsg(db_));
    }
    sqlite3_stmt* version = nullptr;
    if (sqlite3_prepare_v2(db_, "pragma user_version", -1, &version, nullptr) != SQLITE_OK)
        refuse(sqlite3_errmsg(db_));
    int found = -1;
    if (sqlite3_step(version) == SQLITE_ROW)
        found = sqlite3_column_int(version, 0);
    const std::string stepError = sqlite3_errmsg(db_);
    sqlite3_finalize(version);
    if (found < 0)
        refuse(stepError);
    if (found > JournalSchemaVersion)
        refuse("made by a later release (schema " + std::to_string(found) + ")");
    version_ = found;
    if (found == 1 && access == Access::Write) {
        // An older journal gets the newer columns before anything is written.
        char* error = nullptr;
        if (sqlite3_exec(db_, (std::string("begin immediate;") + FromSchemaOne + "commit;").c_str(), nullptr, nullptr,
                         &error)
            != SQLITE_OK) {
            const std::string why = error ? error : "schema not updated";
            sqlite3_free(error);
            sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
            refuse(why);
        }
        version_ = JournalSchemaVersion;
    }
    if (found == 0) {
        // A new file, or an SQLite database that is not a journal.
        sqlite3_stmt* tables = nullptr;
        sqlite3_prepare_v2(db_, "select count(*) from sqlite_master", -1, &tables, nullptr);
        const bool empty = sqlite3_step(tables) == SQLITE_ROW && sqlite3_column_int(tables, 0) == 0;
        sqlite3_finalize(tables);
        if (!empty)
            refuse("not a journal");
        // Made by a writer killed before its schema went in: nothing yet.
        if (access == Access::Read) {
            empty_ = true;
            return;
        }
        // The schema goes in with the first batch of writes: one commit
        // (each one waits for the disk) for both.
        char* error = nullptr;
        if (sqlite3_exec(db_, (std::string("begin immediate;") + Schema).c_str(), nullptr, nullptr, &error)
            != SQLITE_OK) {
            const std::string why = error ? error : "schema not made";
            sqlite3_free(error);
            sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
            refuse(why);
        }
        schemaPending_ = true;
        version_ = JournalSchemaVersion;
    }
}

Journal::~Journal()
{
    sqlite3_finalize(noteCharacter_);
    sqlite3_finalize(noteProfile_);
    sqlite3_finalize(characterId_);
    sqlite3_finalize(record_);
    if (db_) {
        // A new journal's schema (and what was written beside it outside a
        // batch) goes in; a batch left open by an error is undone.
        if (schemaPending_)
            sqlite3_exec(db_, "commit", nullptr, nullptr, nullptr);
        else if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
}

void Journal::Fail(const std::string& what)
{
    throw EngineError("Unable to write journal " + QuotedPath(path_) + ": " + what);
}

void Journal::Exec(const char* sql)
{
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(sqlite3_errmsg(db_));
}

void Journal::Begin()
{
    // A new journal's schema waits in a transaction that the batch joins.
    if (schemaPending_) {
        schemaPending_ = false;
        return;
    }
    Exec("begin immediate");
}
void Journal::Commit() { Exec("commit"); }
void Journal::Rollback()
{
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
}

sqlite3_stmt* Journal::Prepare(sqlite3_stmt*& slot, const char* sql)
{
    if (!slot && sqlite3_prepare_v2(db_, sql, -1, &slot, nullptr) != SQLITE_OK)
        Fail(sqlite3_errmsg(db_));
    sqlite3_reset(slot);
    sqlite3_clear_bindings(slot);
    return slot;
}

void Journal::NoteCharacter(const std::string& listFile, const CharacterFacts& facts)
{
    sqlite3_stmt* s = Prepare(noteCharacter_, R"(
insert into characters(list_file, printed_name, archetype, origin, level, first_seen, last_seen)
values(?1, ?2, ?3, ?4, ?5, ?6, ?6)
on conflict(list_file) do update set
  printed_name = case when excluded.printed_name <> '' then excluded.printed_name else printed_name end,
  archetype = case when excluded.archetype <> '' then excluded.archetype else archetype end,
  origin = case when excluded.origin <> '' then excluded.origin else origin end,
  level = case when excluded.level > 0 then excluded.level else level end,
  first_seen = case when first_seen is null or excluded.first_seen < first_seen
                    then coalesce(excluded.first_seen, first_seen) else first_seen end,
  last_seen = case when last_seen is null or excluded.last_seen > last_seen
                   then coalesce(excluded.last_seen, last_seen) else last_seen end)");
    Bind(s, 1, listFile);
    Bind(s, 2, facts.printedName);
    Bind(s, 3, facts.archetype);
    Bind(s, 4, facts.origin);
    sqlite3_bind_int(s, 5, facts.level);
    BindOrNull(s, 6, facts.seen);
    if (sqlite3_step(s) != SQLITE_DONE)
        Fail(sqlite3_errmsg(db_));
    sqlite3_reset(s);
}

void Journal::NoteProfile(const std::string& listFile, const CharacterProfile& profile, ProfileParts parts)
{
    sqlite3_stmt* s = Prepare(noteProfile_, R"(
insert into characters(list_file, morality, world, sex, server) values(?1, ?2, ?3, ?4, ?5)
on conflict(list_file) do update set
  morality = case when excluded.morality <> '' or ?6 then excluded.morality else morality end,
  world = case when excluded.world <> '' or ?6 then excluded.world else world end,
  sex = case when excluded.sex <> '' or ?6 then excluded.sex else sex end,
  server = case when excluded.server <> '' or ?6 then excluded.server else server end)");
    Bind(s, 1, listFile);
    Bind(s, 2, profile.morality);
    Bind(s, 3, profile.world);
    Bind(s, 4, profile.sex);
    Bind(s, 5, profile.server);
    sqlite3_bind_int(s, 6, parts == ProfileParts::Every ? 1 : 0);
    if (sqlite3_step(s) != SQLITE_DONE)
        Fail(sqlite3_errmsg(db_));
    sqlite3_reset(s);
}

std::int64_t Journal::CharacterId(const std::string& listFile)
{
    sqlite3_stmt* s = Prepare(characterId_, "select id from characters where list_file = ?1");
    Bind(s, 1, listFile);
    if (sqlite3_step(s) != SQLITE_ROW)
        Fail(sqlite3_errmsg(db_));
    const std::int64_t id = sqlite3_column_int64(s, 0);
    sqlite3_reset(s);
    return id;
}

bool Journal::Record(const JournalEvent& event, Seen seen)
{
    if (seen == Seen::Note || event.listFile != idOf_) {
        CharacterFacts facts;
        if (seen == Seen::Note)
            facts.seen = event.when;
        NoteCharacter(event.listFile, facts);
        id_ = CharacterId(event.listFile);
        idOf_ = event.listFile;
    }
    const std::int64_t character = id_;
    sqlite3_stmt* s = Prepare(record_, R"(
insert into events(character, badge, at, how, source) values(?1, ?2, ?3, ?4, ?5)
on conflict(character, badge, how) do update set at = excluded.at, source = excluded.source
where excluded.at is not null and (events.at is null or excluded.at < events.at))");
    sqlite3_bind_int64(s, 1, character);
    Bind(s, 2, event.badge);
    BindOrNull(s, 3, event.when);
    Bind(s, 4, HowText(event.how));
    Bind(s, 5, event.source);
    if (sqlite3_step(s) != SQLITE_DONE)
        Fail(sqlite3_errmsg(db_));
    sqlite3_reset(s);
    return sqlite3_changes(db_) > 0;
}

std::vector<JournalEvent> Journal::Forget(const std::string& listFile, std::string_view badge)
{
    std::vector<JournalEvent> forgotten;
    if (empty_)
        return forgotten;
    const std::string folded = FoldCase(badge);
    std::vector<std::int64_t> rows;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "select e.rowid, e.badge, e.at, e.how, e.source from events e"
                           " join characters c on c.id = e.character where c.list_file = ?1",
                           -1, &s, nullptr)
        != SQLITE_OK)
        Fail(sqlite3_errmsg(db_));
    Bind(s, 1, listFile);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::string entry = Text(s, 1);
        if (FoldCase(entry) != folded)
            continue;
        rows.push_back(sqlite3_column_int64(s, 0));
        const std::string how = Text(s, 3);
        forgotten.push_back({listFile, std::move(entry), Text(s, 2), HowFromText(how).value_or(JournalHow::Earned),
                             Text(s, 4)});
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        Fail(sqlite3_errmsg(db_));
    for (const std::int64_t row : rows) {
        s = nullptr;
        if (sqlite3_prepare_v2(db_, "delete from events where rowid = ?1", -1, &s, nullptr) != SQLITE_OK)
            Fail(sqlite3_errmsg(db_));
        sqlite3_bind_int64(s, 1, row);
        rc = sqlite3_step(s);
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE)
            Fail(sqlite3_errmsg(db_));
    }
    return forgotten;
}

std::vector<JournalCharacter> Journal::Characters()
{
    std::vector<JournalCharacter> characters;
    if (empty_)
        return characters;
    sqlite3_stmt* s = nullptr;
    // A journal of schema 1 (read, not written yet) knows none of the later columns.
    const char* sql = version_ >= 2 ? "select list_file, printed_name, archetype, origin, level, first_seen, last_seen,"
                                      " morality, world, sex, server from characters order by list_file"
                                    : "select list_file, printed_name, archetype, origin, level, first_seen, last_seen,"
                                      " '', '', '', '' from characters order by list_file";
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr)
        != SQLITE_OK)
        throw EngineError("Unable to read journal " + QuotedPath(path_) + ": " + sqlite3_errmsg(db_));
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        JournalCharacter c;
        c.listFile = Text(s, 0);
        c.printedName = Text(s, 1);
        c.archetype = Text(s, 2);
        c.origin = Text(s, 3);
        c.level = sqlite3_column_int(s, 4);
        c.firstSeen = Text(s, 5);
        c.lastSeen = Text(s, 6);
        c.morality = Text(s, 7);
        c.world = Text(s, 8);
        c.sex = Text(s, 9);
        c.server = Text(s, 10);
        characters.push_back(std::move(c));
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        throw EngineError("Unable to read journal " + QuotedPath(path_) + ": " + sqlite3_errmsg(db_));
    return characters;
}

std::vector<JournalEvent> Journal::Events(const std::optional<std::string>& listFile, Order order)
{
    std::vector<JournalEvent> events;
    if (empty_)
        return events;
    const bool sorted = order == Order::ByTime;
    std::string sql = std::string("select c.list_file, e.badge, e.at, e.how, ") + (sorted ? "e.source" : "''")
                      + " from events e join characters c on c.id = e.character";
    if (listFile)
        sql += " where c.list_file = ?1";
    if (sorted)
        sql += " order by e.at is null, e.at, c.list_file, e.badge, e.how";
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
        throw EngineError("Unable to read journal " + QuotedPath(path_) + ": " + sqlite3_errmsg(db_));
    if (listFile)
        Bind(s, 1, *listFile);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        JournalEvent e;
        e.listFile = Text(s, 0);
        e.badge = Text(s, 1);
        e.when = Text(s, 2);
        const auto* how = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
        e.how = HowFromText(how ? std::string_view(how, sqlite3_column_bytes(s, 3)) : std::string_view())
                    .value_or(JournalHow::Earned);
        e.source = Text(s, 4);
        events.push_back(std::move(e));
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        throw EngineError("Unable to read journal " + QuotedPath(path_) + ": " + sqlite3_errmsg(db_));
    return events;
}

void Journal::ForEachEvent(const EventTaker& take)
{
    if (empty_)
        return;
    std::unordered_map<std::int64_t, std::string> listFiles;
    sqlite3_stmt* s = nullptr;
    const auto fail = [&] {
        const std::string why = sqlite3_errmsg(db_);
        sqlite3_finalize(s);
        throw EngineError("Unable to read journal " + QuotedPath(path_) + ": " + why);
    };
    if (sqlite3_prepare_v2(db_, "select id, list_file from characters", -1, &s, nullptr) != SQLITE_OK)
        fail();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        listFiles.emplace(sqlite3_column_int64(s, 0), Text(s, 1));
    if (rc != SQLITE_DONE)
        fail();
    sqlite3_finalize(s);
    s = nullptr;
    // In the order of the unique index: no sort.
    if (sqlite3_prepare_v2(db_, "select character, badge, at, how from events order by character", -1, &s, nullptr)
        != SQLITE_OK)
        fail();
    const auto view = [&](int column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string_view();
    };
    static const std::string unknown;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        auto found = listFiles.find(sqlite3_column_int64(s, 0));
        take(found == listFiles.end() ? unknown : found->second, view(1), view(2),
             HowFromText(view(3)).value_or(JournalHow::Earned));
    }
    if (rc != SQLITE_DONE)
        fail();
    sqlite3_finalize(s);
}

} // namespace hl
