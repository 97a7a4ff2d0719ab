// The journal beside the lists: the character store other features read,
// one event per character, badge and how with the earliest time, and a
// journal that cannot be opened or written, which costs only its notes.
#include "host/EngineError.h"
#include "host/LinesPane.h"
#include "journal/Journal.h"
#include "journal/JournalCharacters.h"
#include "journal/JournalRecorder.h"
#include "support/TestWorkspace.h"
#include "text/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sqlite3.h>

using namespace hl;
using V = std::vector<std::string>;

namespace {

// Drives the journal from several sides: Journal directly, ReadJournalCharacters for the stored
// characters, JournalRecorder for notes that wait on saved lists, and raw SQLite on the same file.
// Each test gets a fresh fixture, so it starts with an empty Out folder and no journal. Writers
// mostly live in an inner block, which closes their Journal before the result is read back through
// another connection.
class JournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ws.MakeDirectory("Out");
        out = ws.Path("Out");
    }
    // The recorder is given the full path of a list, while Journal and the stored rows use the
    // bare file name: List("Rex.txt") goes in and "Rex.txt" comes back.
    std::string List(const std::string& name) const { return out + PathSeparator + name; }

    // The events as "list|badge|when|how|source".
    V Rows()
    {
        // A new reading connection for each call, so the rows come from the file and not from a
        // writer's memory. A batch still open elsewhere does not show here.
        Journal journal(out, Journal::Access::Read);
        V rows;
        for (const JournalEvent& e : journal.Events())
            rows.push_back(e.listFile + "|" + e.badge + "|" + e.when + "|" + std::string(HowText(e.how)) + "|"
                           + e.source);
        return rows;
    }

    // Runs `sql` on the journal file; the first column of the first row.
    std::string Sql(const std::string& sql)
    {
        sqlite3* db = nullptr;
        // SQLite creates a database that is not there yet, which the test of the first schema uses
        // to build its journal from nothing.
        sqlite3_open(JournalPath(out).c_str(), &db);
        std::string first;
        sqlite3_exec(
            db, sql.c_str(),
            [](void* into, int, char** values, char**) {
                // SQL NULL arrives as a null pointer, which must not be assigned to a std::string.
                // A statement that yields no row, such as setting user_version, leaves the result
                // empty.
                if (values[0])
                    *static_cast<std::string*>(into) = values[0];
                // Any value but zero would make sqlite3_exec stop and report an abort.
                return 0;
            },
            &first, nullptr);
        sqlite3_close(db);
        return first;
    }

    hl::test::TestWorkspace ws;
    std::string out;
};

TEST_F(JournalTest, NoJournalOrNoDatabaseGivesNoCharacters)
{
    EXPECT_TRUE(ReadJournalCharacters(out).empty());
    EXPECT_TRUE(ReadJournalCharacters("").empty());
    EXPECT_FALSE(ws.Exists("Out/honorledger-journal.sqlite"));   // reading makes no journal
    // Plain text in the journal's place lacks the header of an SQLite file, so it cannot be read
    // as a database. The reader answers with no characters instead of throwing.
    ws.Write("Out/honorledger-journal.sqlite", "Night Owl\r\nAlpha\r\n");
    EXPECT_TRUE(ReadJournalCharacters(out).empty());
    // The text file has to go first, as a directory cannot be created under a name that a file
    // holds.
    std::filesystem::remove(ws.Path("Out/honorledger-journal.sqlite"));
    std::filesystem::create_directory(ws.Path("Out/honorledger-journal.sqlite"));
    EXPECT_TRUE(ReadJournalCharacters(out).empty());
}

TEST_F(JournalTest, CharactersKeepWhatIsKnownSortedByListFile)
{
    {
        Journal journal(out, Journal::Access::Write);
        // In these initialisers an empty string or level 0 means "not known". The last field is
        // one time at which the character was seen, from which both firstSeen and lastSeen are
        // kept.
        journal.NoteCharacter("Night Owl.txt", {"Night Owl", "", "", 0, "2019-06-15 20:01:02"});
        // The list file identifies the character; the printed name is stored apart from it and may
        // differ, as "Dr Who.txt" and "Dr. Who" do.
        journal.NoteCharacter("Dr Who.txt", {"Dr. Who", "Class_Blaster", "Science", 50, ""});
        // Later facts replace those known; unknown ones leave them; the times widen.
        journal.NoteCharacter("Night Owl.txt", {"", "Class_Arachnos_Soldier", "Natural", 32, "2019-06-14 08:00:00"});
        // Night Owl has now been seen on 2019-06-15, 2019-06-14 and 2020-01-01, so the first time
        // ends as the 14th and the last as 2020-01-01. Level 0 here leaves the 32 in place.
        journal.NoteCharacter("Night Owl.txt", {"", "", "", 0, "2020-01-01 00:00:00"});
        journal.NoteCharacter("Dr Who.txt", {"", "", "", 0, ""});
    }
    const std::vector<JournalCharacter> characters = ReadJournalCharacters(out);
    ASSERT_EQ(characters.size(), 2u);
    // Noted second but returned first: the order is that of the list file names, not of the notes.
    EXPECT_EQ(characters[0].listFile, "Dr Who.txt");
    EXPECT_EQ(characters[0].printedName, "Dr. Who");
    EXPECT_EQ(characters[0].archetype, "Class_Blaster");
    EXPECT_EQ(characters[0].origin, "Science");
    EXPECT_EQ(characters[0].level, 50);
    EXPECT_EQ(characters[0].firstSeen, "");
    EXPECT_EQ(characters[0].lastSeen, "");
    EXPECT_EQ(characters[1].listFile, "Night Owl.txt");
    EXPECT_EQ(characters[1].printedName, "Night Owl");
    EXPECT_EQ(characters[1].archetype, "Class_Arachnos_Soldier");
    EXPECT_EQ(characters[1].origin, "Natural");
    EXPECT_EQ(characters[1].level, 32);
    EXPECT_EQ(characters[1].firstSeen, "2019-06-14 08:00:00");
    EXPECT_EQ(characters[1].lastSeen, "2020-01-01 00:00:00");
}

TEST_F(JournalTest, OneEventPerCharacterBadgeAndHowWithTheEarliestTime)
{
    struct Case {
        JournalEvent event;
        bool changes;
    };
    // The cases run in this order on one journal, so each expected result depends on those before
    // it. For "earned", the 15th is stored, the 16th, the repeat and the undated one are refused,
    // and the 14th replaces it. "import" is a separate event: it starts undated, and any date
    // beats none.
    const std::vector<Case> cases = {
        {{"Rex.txt", "Alpha Medal", "", JournalHow::Import, "tracker.json"}, true},
        {{"Rex.txt", "Alpha Medal", "2019-06-15 20:01:02", JournalHow::Earned, "a.txt"}, true},
        {{"Rex.txt", "Alpha Medal", "2019-06-16 10:00:00", JournalHow::Earned, "b.txt"}, false},   // later
        {{"Rex.txt", "Alpha Medal", "2019-06-15 20:01:02", JournalHow::Earned, "a.txt"}, false},   // again
        {{"Rex.txt", "Alpha Medal", "", JournalHow::Earned, "c.txt"}, false},                      // undated
        {{"Rex.txt", "Alpha Medal", "2019-06-14 09:00:00", JournalHow::Earned, "d.txt"}, true},    // earlier
        {{"Rex.txt", "Alpha Medal", "2019-06-13 09:00:00", JournalHow::Import, "e.json"}, true},   // dated wins
        {{"Old.txt", "Alpha Medal", "2019-06-15 20:01:02", JournalHow::Title, "a.txt"}, true},
    };
    {
        Journal journal(out, Journal::Access::Write);
        // Record tells whether the stored event changed, either as a new row or by an earlier
        // time.
        for (const Case& c : cases)
            EXPECT_EQ(journal.Record(c.event), c.changes) << c.event.listFile << " " << c.event.when;
    }
    // The source moves with the time that won: d.txt came with the 14th and e.json with the 13th,
    // so a.txt and tracker.json are gone from Rex's rows.
    EXPECT_EQ(Rows(), (V{"Rex.txt|Alpha Medal|2019-06-13 09:00:00|import|e.json",
                         "Rex.txt|Alpha Medal|2019-06-14 09:00:00|earned|d.txt",
                         "Old.txt|Alpha Medal|2019-06-15 20:01:02|title|a.txt"}));
    const std::vector<JournalCharacter> characters = ReadJournalCharacters(out);
    ASSERT_EQ(characters.size(), 2u);
    // Index 1 is Rex, since "Old.txt" sorts before "Rex.txt". His last time is the 16th although
    // that event was refused: a refused event still widens the times at which its character was
    // seen.
    EXPECT_EQ(characters[1].firstSeen, "2019-06-13 09:00:00");
    EXPECT_EQ(characters[1].lastSeen, "2019-06-16 10:00:00");
}

TEST_F(JournalTest, SchemaIsVersionedAndOtherDatabasesAreRefused)
{
    {
        Journal journal(out, Journal::Access::Write);
        journal.NoteCharacter("Rex.txt", {"Rex", "", "", 0, ""});
    }
    EXPECT_EQ(Sql("pragma user_version"), "2");
    // Only the version number changes while the tables stay intact, so the number alone decides
    // the refusal. Zero is what SQLite reports for a database that never set it, hence "not a
    // journal".
    const std::vector<std::pair<const char*, const char*>> refused = {
        {"pragma user_version = 3", "made by a later release (schema 3)"},
        {"pragma user_version = 0", "not a journal"},
    };
    for (const auto& [change, why] : refused) {
        Sql(change);
        // Writing is refused like reading; a writer must not convert or overwrite a database it
        // does not recognise.
        for (Journal::Access access : {Journal::Access::Read, Journal::Access::Write}) {
            try {
                Journal journal(out, access);
                ADD_FAILURE() << change << ": opened";
            } catch (const EngineError& e) {
                EXPECT_EQ(e.what(), "Unable to open journal " + QuotedPath(JournalPath(out)) + ": " + why);
            }
        }
        // Journal throws for such a file, but ReadJournalCharacters turns the same refusal into an
        // empty result.
        EXPECT_TRUE(ReadJournalCharacters(out).empty());
    }
}

// The recorder writes a list's notes only once that list is saved.
TEST_F(JournalTest, NotesGoInWhenTheirListIsSaved)
{
    JournalRecorder recorder(out);
    recorder.NoteCharacter(List("Rex.txt"), {"Rex!", "", "", 0, "2019-06-15 20:01:02"});
    recorder.NoteEvent(List("Rex.txt"), "Alpha Medal", "2019-06-15 20:01:02", JournalHow::Earned, "chat.txt");
    recorder.NoteEvent(List("Old.txt"), "Beta Medal", "2019-06-15 20:01:03", JournalHow::Earned, "chat.txt");
    // Only Rex's notes are written. The one for Old.txt stays pending, because its list was not
    // among those saved.
    recorder.ListsSaved({List("Rex.txt")});
    EXPECT_EQ(Rows(), (V{"Rex.txt|Alpha Medal|2019-06-15 20:01:02|earned|chat.txt"}));
    recorder.DropNotes();
    // The pending note was dropped just before, so this save has nothing to write and the count
    // stays at one. Had it been kept, Beta Medal would make a second row.
    recorder.ListsSaved({List("Old.txt")});
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_EQ(ReadJournalCharacters(out).at(0).printedName, "Rex!");
}

// A journal that is no database, a read-only one, a directory in its place:
// the problem is said once, and said again only after a write went in.
TEST_F(JournalTest, AJournalThatCannotBeWrittenIsSaidOnce)
{
    const std::string path = JournalPath(out);
    // Each fault is set up on an empty path, which the end of the loop restores. The read-only
    // case first needs a valid journal, closed again, before its write permission is taken away.
    const std::vector<std::pair<const char*, std::function<void()>>> faults = {
        {"not a database", [&] { ws.Write("Out/honorledger-journal.sqlite", std::string(4096, 'x')); }},
        {"read-only",
         [&] {
             { Journal journal(out, Journal::Access::Write); }
             std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
         }},
        {"a directory", [&] { std::filesystem::create_directory(path); }},
    };
    for (const auto& [name, makeFault] : faults) {
        SCOPED_TRACE(name);
        makeFault();
        // Taken after the fault is in place, so that the later comparison shows the failed writes
        // themselves changed nothing in the workspace.
        const auto before = hl::test::SnapshotFiles(ws.Root());
        const std::uintmax_t faultSize =
            std::filesystem::is_regular_file(path) ? std::filesystem::file_size(path) : 0;
        LinesPane pane;
        JournalRecorder recorder(out);
        recorder.SetPane(&pane);
        // A fresh note each round makes the recorder try the write twice; the second failure must
        // add no second line to the pane.
        for (int round = 0; round < 2; ++round) {
            recorder.NoteEvent(List("Rex.txt"), "Alpha Medal", "2019-06-15 20:01:02", JournalHow::Earned, "c.txt");
            recorder.ListsSaved({List("Rex.txt")});
        }
        ASSERT_EQ(pane.Lines().size(), 1u);
        EXPECT_TRUE(pane.Lines()[0].starts_with("Journal not written: Unable to open journal " + QuotedPath(path) + ": "))
            << pane.Lines()[0];
        EXPECT_TRUE(recorder.TakeFailed());
        // Notes that could not be written are given up, not kept for the next save.
        EXPECT_FALSE(recorder.HasNotes());
        EXPECT_EQ(hl::test::SnapshotFiles(ws.Root()), before);
        if (std::filesystem::is_regular_file(path)) {
            // The name is a plain character pointer, so one side is made a std::string to compare
            // the text and not the addresses.
            EXPECT_EQ(std::filesystem::file_size(path), name == std::string("not a database") ? 4096u : faultSize);
        }
        std::error_code ignored;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path);
        // Once the journal can be written, the next problem is said again.
        recorder.NoteEvent(List("Rex.txt"), "Alpha Medal", "", JournalHow::Earned, "c.txt");
        recorder.ListsSaved({List("Rex.txt")});
        // Still the one line from the failures: a write that succeeds adds none, and it clears the
        // remembered problem.
        EXPECT_EQ(pane.Lines().size(), 1u);
        EXPECT_EQ(recorder.Problem(), "");
        // Removes the journal just written, so that the next fault finds its path free.
        std::filesystem::remove(path);
    }
}

// Every file SQLite deletes, with whether it asked for the folder to be
// flushed after the deletion: the default file layer of the process,
// wrapped while the spy lives.
class DeletionSpy {
public:
    // The copy keeps every function of the default layer, so SQLite works as usual except for the
    // deletions. original_ is declared before spy_ because spy_ is initialised from it.
    DeletionSpy() : original_(sqlite3_vfs_find(nullptr)), spy_(*original_)
    {
        spy_.zName = "deletion-spy";
        spy_.pNext = nullptr;
        spy_.xDelete = &Delete;
        active_ = this;
        // The 1 makes the spy the default layer, used by connections opened from now on. Those
        // opened earlier keep their own layer and are not recorded.
        sqlite3_vfs_register(&spy_, 1);
    }
    ~DeletionSpy()
    {
        // Connections opened through the spy must be closed by now, as they still point to it; the
        // tests therefore close their Journal in an inner block. Registering the original with 1
        // makes it the default again.
        sqlite3_vfs_unregister(&spy_);
        sqlite3_vfs_register(original_, 1);
        active_ = nullptr;
    }
    // SQLite holds the address of spy_, so the object must stay where it was registered.
    DeletionSpy(const DeletionSpy&) = delete;
    DeletionSpy& operator=(const DeletionSpy&) = delete;

    // "PATH flushed" or "PATH not flushed", in order.
    V deletions;

private:
    static int Delete(sqlite3_vfs*, const char* name, int syncDir)
    {
        // Noted before the deletion is tried, whatever its result.
        active_->deletions.push_back(std::string(name) + (syncDir ? " flushed" : " not flushed"));
        // The original layer is passed its own structure, not the spy's, as it would be without
        // the spy.
        return active_->original_->xDelete(active_->original_, name, syncDir);
    }

    // SQLite calls a plain function, which reaches the object through this pointer; so only one
    // spy may live at a time.
    static inline DeletionSpy* active_ = nullptr;
    sqlite3_vfs* original_;
    sqlite3_vfs spy_;
};

// A commit ends by deleting the rollback file; a power cut before that
// deletion reaches the disk brings the file back, and its playback undoes
// the commit. Every commit's deletion of it flushes the folder after it.
TEST_F(JournalTest, EveryCommitFlushesTheDeletionOfItsRollbackFile)
{
    const std::string rollback = JournalPath(out) + "-journal";
    const V flushed{rollback + " flushed"};
    {
        SCOPED_TRACE("a new journal: the schema with the first batch");
        DeletionSpy spy;
        {
            Journal journal(out, Journal::Access::Write);
            journal.Begin();
            journal.Record({"Rex.txt", "Alpha Medal", "2019-06-15 20:01:02", JournalHow::Earned, "a.txt"});
            journal.Commit();
        }
        // Exactly one deletion: the schema and the first batch share a transaction, so no commit
        // leaves a journal with tables but without its first notes.
        EXPECT_EQ(spy.deletions, flushed);
    }
    {
        SCOPED_TRACE("a batch, then a write outside one, in a journal that exists");
        DeletionSpy spy;
        {
            Journal journal(out, Journal::Access::Write);
            journal.Begin();
            journal.Record({"Rex.txt", "Beta Medal", "2019-06-16 20:01:02", JournalHow::Earned, "b.txt"});
            journal.Commit();
            journal.NoteCharacter("Rex.txt", {"Rex", "", "", 0, ""});
        }
        // One deletion for the batch and one for NoteCharacter, which commits by itself outside a
        // batch. Opening an existing journal adds none.
        EXPECT_EQ(spy.deletions, (V{flushed[0], flushed[0]}));
    }
    {
        SCOPED_TRACE("a writer after one killed in the middle of a batch");
        // A writer whose pages already went into the file; its files copied
        // as a kill would leave them.
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open(JournalPath(out).c_str(), &writer), SQLITE_OK);
        // A cache of one page makes SQLite write changed pages into the database file before any
        // commit, after saving their old content in the rollback file. That yields the
        // half-written state a kill leaves.
        ASSERT_EQ(sqlite3_exec(writer,
                               "pragma cache_size = 1; begin immediate;"
                               " delete from events; update characters set printed_name = 'Torn';"
                               " insert into events select character, badge || ' again', at, how, source from events;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(writer);
        ws.MakeDirectory("Killed");
        const std::string killed = ws.Path("Killed");
        std::filesystem::copy_file(JournalPath(out), JournalPath(killed));
        ASSERT_TRUE(std::filesystem::exists(rollback));
        // Copied while the transaction is still open, since the rollback below removes the file.
        // SQLite finds it by the database's name plus "-journal", so the copy takes the name of
        // the copied database.
        std::filesystem::copy_file(rollback, JournalPath(killed) + "-journal");
        sqlite3_exec(writer, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close(writer);

        // Made only after the helper connection has closed, so that its own rollback is not
        // counted.
        DeletionSpy spy;
        {
            Journal journal(killed, Journal::Access::Write);
            journal.Begin();
            journal.Record({"Rex.txt", "Gamma Medal", "2019-06-17 20:01:02", JournalHow::Earned, "c.txt"});
            journal.Commit();
        }
        // The killed batch played back (its own deletion), then the commit's.
        ASSERT_EQ(spy.deletions.size(), 2u) << testing::PrintToString(spy.deletions);
        EXPECT_EQ(spy.deletions.back(), JournalPath(killed) + "-journal flushed");
        EXPECT_FALSE(std::filesystem::exists(JournalPath(killed) + "-journal"));
        const std::vector<JournalCharacter> characters = ReadJournalCharacters(killed);
        ASSERT_EQ(characters.size(), 1u);
        // "Torn" had been set by the killed batch; the old name shows that the playback undid it.
        EXPECT_EQ(characters[0].printedName, "Rex");
        Journal journal(killed, Journal::Access::Read);
        // Alpha and Beta, restored by the playback, and Gamma from the new batch.
        EXPECT_EQ(journal.Events().size(), 3u);
    }
    EXPECT_EQ(Rows(), (V{"Rex.txt|Alpha Medal|2019-06-15 20:01:02|earned|a.txt",
                         "Rex.txt|Beta Medal|2019-06-16 20:01:02|earned|b.txt"}));
}

} // namespace

// What is known of a character beyond its badges: the known facts replace
// those stored, empty ones keep them.
TEST_F(JournalTest, ACharactersMoralityWorldSexAndServer)
{
    {
        Journal journal(out, Journal::Access::Write);
        journal.NoteCharacter("Vera.txt", {"Vera", "", "", 0, ""});
        journal.NoteProfile("Vera.txt", {"villain", "primal", "F", "Excelsior"});
        // The fields are morality, world, sex and server. Only the first is known here, so "rogue"
        // replaces "villain" and the other three stay.
        journal.NoteProfile("Vera.txt", {"rogue", "", "", ""});
    }
    const std::vector<JournalCharacter> characters = ReadJournalCharacters(out);
    ASSERT_EQ(characters.size(), 1u);
    EXPECT_EQ(characters[0].printedName, "Vera");
    EXPECT_EQ(characters[0].morality, "rogue");
    EXPECT_EQ(characters[0].world, "primal");
    EXPECT_EQ(characters[0].sex, "F");
    EXPECT_EQ(characters[0].server, "Excelsior");

    // A player's form says every fact, "not known" ones too: those clear.
    {
        Journal journal(out, Journal::Access::Write);
        journal.NoteProfile("Vera.txt", {"hero", "", "M", ""}, Journal::ProfileParts::Every);
    }
    const JournalCharacter vera = ReadJournalCharacters(out).at(0);
    EXPECT_EQ(vera.printedName, "Vera");
    EXPECT_EQ(vera.morality, "hero");
    EXPECT_EQ(vera.world, "");
    EXPECT_EQ(vera.sex, "M");
    EXPECT_EQ(vera.server, "");

    // Through the recorder too.
    JournalRecorder recorder(out);
    recorder.NoteCharacter(List("Rex.txt"), {"Rex", "", "", 0, ""});
    recorder.NoteProfile(List("Rex.txt"), {"", "praetorian", "M", ""});
    // Two profile notes for one list before a single save: they combine field by field, so
    // "praetorian" and "M" survive the second note's empty fields.
    recorder.NoteProfile(List("Rex.txt"), {"loyalist", "", "", ""});
    recorder.ListsSaved({List("Rex.txt")});
    // Vera is in the journal too, but "Rex.txt" sorts before "Vera.txt".
    const JournalCharacter rex = ReadJournalCharacters(out).at(0);
    EXPECT_EQ(rex.listFile, "Rex.txt");
    EXPECT_EQ(rex.printedName, "Rex");
    EXPECT_EQ(rex.morality + "|" + rex.world + "|" + rex.sex + "|" + rex.server, "loyalist|praetorian|M|");
}

// A journal of the first schema is read as it is (nothing known of the new
// facts) and gets the new columns when it is next written, its rows kept.
TEST_F(JournalTest, AJournalOfTheFirstSchemaGetsTheNewColumns)
{
    // Built by plain SQL because Journal itself creates schema 2. The characters table lacks the
    // profile columns, and the event refers to id 1, which the first inserted character receives.
    Sql("create table characters(id integer primary key, list_file text not null unique,"
        " printed_name text not null default '', archetype text not null default '',"
        " origin text not null default '', level integer not null default 0, first_seen text, last_seen text);"
        "create table events(character integer not null references characters(id), badge text not null, at text,"
        " how text not null, source text not null default '', unique(character, badge, how));"
        "insert into characters(list_file, printed_name, level) values('Rex.txt', 'Rex', 12);"
        "insert into events values(1, 'Alpha Medal', '2019-06-15 20:01:02', 'earned', 'a.txt');"
        "pragma user_version = 1;");
    std::vector<JournalCharacter> characters = ReadJournalCharacters(out);
    ASSERT_EQ(characters.size(), 1u);
    EXPECT_EQ(characters[0].printedName, "Rex");
    EXPECT_EQ(characters[0].morality, "");
    EXPECT_EQ(Sql("pragma user_version"), "1");   // reading changes nothing

    {
        Journal journal(out, Journal::Access::Write);
        journal.NoteProfile("Rex.txt", {"hero", "", "", ""});
    }
    // Writing raised the schema from 1 to 2; the checks below show that the old name, level and
    // event came through along with the new fact.
    EXPECT_EQ(Sql("pragma user_version"), "2");
    characters = ReadJournalCharacters(out);
    ASSERT_EQ(characters.size(), 1u);
    EXPECT_EQ(characters[0].printedName, "Rex");
    EXPECT_EQ(characters[0].level, 12);
    EXPECT_EQ(characters[0].morality, "hero");
    EXPECT_EQ(Rows(), (V{"Rex.txt|Alpha Medal|2019-06-15 20:01:02|earned|a.txt"}));
}
