// The journal: one SQLite database beside the badge lists, in the output
// directory ("honorledger-journal.sqlite"), that keeps when each entry of a
// list came and how, and what is known of each character. The lists stay
// the record; the journal only adds what they cannot hold.
//
// Schema (PRAGMA user_version 2; a journal of schema 1 gets the columns
// of 2 when it is next opened for writing):
//   characters(id, list_file UNIQUE, printed_name, archetype, origin, level,
//              first_seen, last_seen, morality, world, sex, server)
//   events(character -> characters.id, badge, at, how, source,
//          UNIQUE(character, badge, how))
// An event is kept once per character, badge and how, with the earliest
// time known (a dated row wins against an undated one).
#pragma once

#include "journal/JournalCharacters.h"
#include "journal/JournalEvent.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace hl {

inline constexpr const char* JournalFileName = "honorledger-journal.sqlite";
inline constexpr int JournalSchemaVersion = 2;

// The journal's path in `outputDirectory` (the current directory when it is
// empty, as for the lists).
std::string JournalPath(const std::string& outputDirectory);
// The list at `listPath` as the journal names it: relative to
// `outputDirectory` (its file name alone when it lies elsewhere).
std::string JournalListFile(const std::string& outputDirectory, const std::string& listPath);

class Journal {
public:
    enum class Access { Read, Write };

    // Opens the journal of `outputDirectory`. For writing, a missing journal
    // is made (with its schema); for reading, a missing one is an error, and
    // an empty database (its maker killed before the schema went in) holds
    // nothing.
    // Throws EngineError "Unable to open journal \"PATH\": WHY" when the
    // file is no journal (not a database, a later schema, not a file), cannot
    // be made, or (for writing) cannot be written.
    Journal(const std::string& outputDirectory, Access access);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    const std::string& Path() const { return path_; }

    // One transaction around a batch of writes (each write outside one is a
    // transaction of its own). Commit makes it durable before it returns.
    void Begin();
    void Commit();
    void Rollback();

    // What is known of a character (empty texts and level 0: not known; the
    // known facts replace those stored, first and last seen widen).
    struct CharacterFacts {
        std::string printedName;
        std::string archetype;
        std::string origin;
        int level = 0;
        std::string seen;   // a time the character was seen at, "" when none
    };
    void NoteCharacter(const std::string& listFile, const CharacterFacts& facts);
    // The known parts of `profile` replace those stored (the character is
    // noted if it was not); with ProfileParts::Every, its empty parts clear
    // those stored too (a player's form that says "not known").
    enum class ProfileParts { Known, Every };
    void NoteProfile(const std::string& listFile, const CharacterProfile& profile,
                     ProfileParts parts = ProfileParts::Known);

    // Records `event` (its character is noted too, and its time as a time
    // seen unless the caller noted it already: Seen::Noted). Returns whether
    // the journal changed: a new row, or an earlier time for a row it held.
    enum class Seen { Note, Noted };
    bool Record(const JournalEvent& event, Seen seen = Seen::Note);

    // Removes the events of one character (its list file) whose badge
    // equals `badge` ignoring case, whatever their how, and returns them
    // (an unmarked entry leaves nothing that would bring it back).
    std::vector<JournalEvent> Forget(const std::string& listFile, std::string_view badge);

    // Every character, sorted by list file.
    std::vector<JournalCharacter> Characters();
    // The events of one character (its list file), or of all when none is
    // given: sorted by time, undated ones last, then by character and badge
    // (or in no order, with no source, for a reader that sorts its own).
    enum class Order { ByTime, None };
    std::vector<JournalEvent> Events(const std::optional<std::string>& listFile = std::nullopt,
                                     Order order = Order::ByTime);

    // Every event handed to `take` as it is read, a character's after
    // another's, in no order within one; `when` is "" for an undated event.
    // The views live until `take` returns. For readers of many events (the
    // History view): nothing is copied.
    using EventTaker = std::function<void(const std::string& listFile, std::string_view badge, std::string_view when,
                                          JournalHow how)>;
    void ForEachEvent(const EventTaker& take);

private:
    void Exec(const char* sql);
    sqlite3_stmt* Prepare(sqlite3_stmt*& slot, const char* sql);
    std::int64_t CharacterId(const std::string& listFile);
    [[noreturn]] void Fail(const std::string& what);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* noteCharacter_ = nullptr;
    sqlite3_stmt* noteProfile_ = nullptr;
    sqlite3_stmt* characterId_ = nullptr;
    sqlite3_stmt* record_ = nullptr;
    bool empty_ = false;   // read: a database without the schema yet
    int version_ = JournalSchemaVersion;   // the schema of the file
    bool schemaPending_ = false;   // a new journal's schema, not committed yet
    std::string idOf_;             // the list file whose id is id_
    std::int64_t id_ = 0;
};

} // namespace hl
