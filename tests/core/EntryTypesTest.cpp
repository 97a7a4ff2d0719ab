// The roster's lookup of entry types: read at once where the database
// compares display names byte for byte, and for every database shape the
// same answer as the report's lookup of one entry.
#include "badgedb/BadgeDatabase.h"
#include "badgedb/EntryTypes.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace hl;

namespace {

// One way a badges table can be built, with the answer InMemory() must give for it.
struct Shape {
    const char* name;
    const char* sql;   // makes table badges in ./default.sqlite
    bool inMemory;
};

const Shape Shapes[] = {
    {"plain",
     "create table badges (Badge text, DisplayName text, Type text);"
     "insert into badges values ('a', 'Alpha', 'History'), ('p', 'Peak', 'Exploration'), ('n', '123', 'Event');",
     true},
    {"no case",
     "create table badges (Badge text, DisplayName text collate nocase, Type text);"
     "insert into badges values ('a', 'Alpha', 'History'), ('p', 'PEAK', 'Exploration');",
     false},
    {"no case, no letters",
     "create table badges (Badge text, DisplayName text collate nocase, Type text);"
     "insert into badges values ('n', '123', 'Event');",
     true},
    {"trailing spaces ignored",
     "create table badges (Badge text, DisplayName text collate rtrim, Type text);"
     "insert into badges values ('a', 'Alpha', 'History');",
     false},
    {"rows that disagree",
     "create table badges (Badge text, DisplayName text, Type text);"
     "create index badges_displayname on badges(DisplayName);"
     "insert into badges values ('a', 'Alpha', 'History'), ('b', 'Alpha', 'Event'), ('p', 'Peak', 'Exploration'),"
     " ('q', 'Peak', 'Exploration');",
     true},
    {"numbers",
     "create table badges (Badge text, DisplayName integer, Type text);"
     "insert into badges values ('n', '123', 'Event'), ('a', 'Alpha', 'History');",
     false},
    {"null names and types",
     "create table badges (Badge text, DisplayName text, Type text);"
     "insert into badges values ('x', null, 'Event'), ('a', 'Alpha', null);",
     false},
    {"UTF-16",
     "pragma encoding = 'UTF-16le';"
     "create table badges (Badge text, DisplayName text, Type text);"
     "insert into badges values ('a', 'Alpha', 'History');",
     false},
};

// Returns nothing because the ASSERT macros need a void function. They leave only this helper, not
// the test that calls it. The message is copied and the database closed before the result is
// checked, so a failing statement leaks neither.
void MakeDatabase(const test::TestWorkspace& ws, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(ws.Path("default.sqlite").c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

} // namespace

// The lookup of one entry serves as the reference, so no expected types are spelled out here. Both
// sides must also agree on finding nothing, as for "Mystery".
TEST(EntryTypesTest, FindsWhatTheReportFindsInEveryShapeOfDatabase)
{
    // The variants aim at the shapes: other letter cases at the collation without case, "Alpha "
    // at the one that ignores trailing spaces, and "123" at the integer column.
    const std::string entries[] = {"Alpha", "ALPHA", "alpha", "Alpha ", "Peak", "peak", "PEAK", "123", "Mystery", ""};
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(shape.name);
        // A new workspace for each shape, since creating the table badges twice in one database
        // would fail.
        test::TestWorkspace ws;
        MakeDatabase(ws, shape.sql);
        BadgeDatabase data;
        data.OpenDatabase();
        EntryTypes types(data.badgeRows);
        EXPECT_EQ(types.InMemory(), shape.inMemory);
        Query oneByOne(data);
        for (const std::string& entry : entries)
            EXPECT_EQ(types.Find(entry), LookupEntryType(oneByOne, entry)) << '"' << entry << '"';
    }
}

// Agreement with the other lookup doesn't say which row wins, so the types are written out here.
// Alpha is History in its first row and Event in its second, while both Peak rows say Exploration.
TEST(EntryTypesTest, RowsThatDisagreeGiveTheFirstRowsType)
{
    test::TestWorkspace ws;
    // Index 4 is the shape "rows that disagree", so this depends on the order of the array.
    MakeDatabase(ws, Shapes[4].sql);
    BadgeDatabase data;
    data.OpenDatabase();
    EntryTypes types(data.badgeRows);
    EXPECT_EQ(types.Find("Alpha"), std::optional<std::string>("History"));
    EXPECT_EQ(types.Find("Peak"), std::optional<std::string>("Exploration"));
}
