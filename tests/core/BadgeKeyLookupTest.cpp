// The badge key lookup against SQLite's own statement
//     select DisplayName from badges where Badge = ?
// on tables of awkward rows (duplicate keys, keys that differ in case or
// blanks, integers, reals and texts that compare equal under numeric
// affinity, NULLs, BLOBs), declared in many ways, with and without an index,
// and on generated rows and keys.
#include "badgedb/BadgeDatabase.h"
#include "host/LinesPane.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace hl;

namespace {

// One way of declaring the table that lookups read. The declared type and collation decide which
// keys count as equal, so the same rows can give different answers from one layout to the next.
struct Layout {
    const char* name;
    const char* schema;   // creates table badges (and maybe indexes or a view)
    // False where an index on Badge with the column's own collation can serve the comparison, and
    // for the view. An index with another collation, or one that has DisplayName first, does not
    // help to find a key, so those layouts expect the copy.
    bool servedFromCopy;  // whether the lookup copies the keys into an indexed table
};

// Every kind of declaration the lookup must follow.
const Layout Layouts[] = {
    {"text", "create table badges (Badge text, DisplayName text)", true},
    {"text, indexed", "create table badges (Badge text, DisplayName text); create index b on badges(Badge)", false},
    {"nocase", "create table badges (Badge text collate nocase, DisplayName text)", true},
    {"nocase, indexed",
     "create table badges (Badge text collate nocase, DisplayName text); create index b on badges(Badge)", false},
    {"nocase index on a binary column",
     "create table badges (Badge text, DisplayName text); create index b on badges(Badge collate nocase)", true},
    {"integer", "create table badges (Badge integer, DisplayName)", true},
    {"numeric", "create table badges (Badge numeric, DisplayName)", true},
    {"real", "create table badges (Badge real, DisplayName)", true},
    {"no type", "create table badges (Badge, DisplayName)", true},
    {"varchar rtrim", "create table badges (X real, Badge varchar(20) collate rtrim, DisplayName text)", true},
    {"strict any", "create table badges (Badge any, DisplayName any) strict", true},
    {"covering index read in its own order",
     "create table badges (Badge text, DisplayName text); create index d on badges(DisplayName, Badge)", true},
    {"two-column index",
     "create table badges (Badge text, DisplayName text); create index b on badges(Badge, DisplayName)", false},
    {"view", "create table rows (Badge text collate nocase, DisplayName text);"
             " create view badges as select Badge, DisplayName from rows", false},
};

// Rows as SQL values, in table order: the first of equal keys must win.
const char* const AwkwardRows[] = {
    "'aLPHA', 'Mixed'",  "'Alpha', 'First'",   "'Alpha', 'Second'",  "'ALPHA ', 'Trailing'",
    "' Alpha', 'Leading'", "123, 'Int 123'",   "'123', 'Text 123'",  "'0123', 'Text 0123'",
    "123.0, 'Real 123'", "'1e2', 'Text 1e2'",  "100, 'Int 100'",     "12.5, 'Real 12.5'",
    "'12.50', 'Text 12.50'", "null, 'Null key'", "'Nameless', null", "x'616263', 'Blob abc'",
    "'abc', 'Text abc'", "'', 'Empty'",         "'Hero''s', 'Quote'", "'Ärger', 'Upper umlaut'",
    "'ärger', 'Lower umlaut'", "'  ', 'Blanks'", "'9223372036854775807', 'Max'", "1e300, 'Huge'",
};

// Many of these match only under some layouts. In a numeric column "0123" is compared as the
// number 123 and finds 'Int 123', the first such row; in a text column it finds only 'Text 0123'.
// "0x7B" is not converted to a number, and 9223372036854775808 is one above the largest 64-bit
// integer.
const char* const AwkwardKeys[] = {
    "Alpha", "alpha", "ALPHA", "ALPHA ", " Alpha", "Alpha  ", "123", "0123", "123.0", "1e2", "100", "100.0",
    "12.5", "12.50", "abc", "ABC", "", " ", "  ", "Hero's", "Ärger", "ärger", "ÄRGER", "Nameless", "missing",
    "NULL", " 123", "123 ", "+123", "0x7B", "9223372036854775807", "9223372036854775808", "1e300", "1E300",
};

// Gives the expected answers by running the plain statement on a connection of its own, so nothing
// the program copies or remembers can influence them.
class Oracle {
public:
    Oracle()
    {
        // Read-only without the create flag: default.sqlite must be written before an Oracle is
        // built, or the open fails.
        EXPECT_EQ(sqlite3_open_v2("default.sqlite", &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_prepare_v2(db_, "select DisplayName from badges where Badge = ?", -1, &statement_, nullptr),
                  SQLITE_OK);
    }
    ~Oracle()
    {
        // The statement goes first, since sqlite3_close refuses to close a connection that still
        // has one.
        sqlite3_finalize(statement_);
        sqlite3_close(db_);
    }
    // No value means no such row, while empty text means a row whose display name is NULL or
    // empty. The caller needs the difference, because only the first is an unknown badge. One step
    // is enough, as the first row is the answer.
    std::optional<std::string> Lookup(const std::string& key)
    {
        // The previous lookup may have stopped on a row, and SQLite rejects a new binding until
        // the statement is reset.
        sqlite3_reset(statement_);
        sqlite3_bind_text(statement_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(statement_) != SQLITE_ROW)
            return std::nullopt;
        // SQLite gives a null pointer for a NULL name, and the text lasts only until the next step
        // or reset, so it is copied at once.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, 0));
        return std::string(text ? text : "");
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

// Returns void because ASSERT_EQ needs that. A failed assertion leaves this function only, and the
// caller goes on.
void Exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << "\n" << sql;
}

// SQLite does not insert into a plain view, so for that layout the rows go into the table beneath
// it.
std::string TableOf(const Layout& layout)
{
    return std::string(layout.name) == "view" ? "rows" : "badges";
}

// Checks every key against the oracle, through the program's own lookup.
void ExpectSameAnswers(const Layout& layout, const std::vector<std::string>& keys)
{
    Oracle oracle;
    BadgeDatabase data;
    LinesPane pane;
    data.OpenDatabase();
    for (int connection = 0; connection < 2; ++connection) {   // the copy is made again for a new connection
        // The pane keeps the lines of the first connection, so the second starts counting from
        // what is already there.
        size_t errors = pane.Lines().size();
        for (const auto& key : keys) {
            const std::optional<std::string> expected = oracle.Lookup(key);
            EXPECT_EQ(data.LookupDisplayName(key, pane), expected ? *expected : key)
                << layout.name << ": key \"" << key << "\"";
            if (!expected) {
                ++errors;
                // Stops at the first wrong count: the next line needs a last line to look at, and
                // every later count would be off as well.
                ASSERT_EQ(pane.Lines().size(), errors) << layout.name << ": key \"" << key << "\"";
                EXPECT_EQ(pane.Lines().back(), "ERROR " + key + " badge not found.");
            }
        }
        // Catches error lines written for known keys after the last unknown one.
        EXPECT_EQ(pane.Lines().size(), errors) << layout.name;
        // Equal answers do not show which way they were found, so the path taken is checked
        // separately.
        EXPECT_EQ(data.LookupsServedFromCopy(), layout.servedFromCopy) << layout.name;
        data.CloseDatabase();
        EXPECT_FALSE(data.LookupsServedFromCopy());
        data.OpenDatabase();
    }
}

} // namespace

TEST(BadgeKeyLookup, AnswersAsTheStatementDoesOnAwkwardRows)
{
    for (const Layout& layout : Layouts) {
        test::TestWorkspace ws;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open("default.sqlite", &db), SQLITE_OK);
        // The transaction begun here stays open over the following Exec calls until the commit, so
        // the rows are not committed one by one.
        Exec(db, std::string("begin; ") + layout.schema);
        for (const char* row : AwkwardRows)
            Exec(db, "insert into " + TableOf(layout) + " (Badge, DisplayName) values (" + row + ")");
        Exec(db, "commit");
        // The writing connection is closed before the oracle and the program open the file.
        sqlite3_close(db);
        ExpectSameAnswers(layout, std::vector<std::string>(std::begin(AwkwardKeys), std::end(AwkwardKeys)));
    }
}

TEST(BadgeKeyLookup, AnswersAsTheStatementDoesOnGeneratedRows)
{
    // A fixed seed, and the standard fixes the numbers mt19937 gives for it, so a failure comes
    // back with the same rows and keys on each run.
    std::mt19937 random(20261217);
    // A number from 0 to n - 1; n must be above zero. Plain remainder is used because the results
    // of the library's distributions differ between implementations.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Short keys of few characters, so that many rows share a key, and
    // numbers, cases and blanks collide often.
    auto makeKey = [&] {
        // Up to four pieces make a key, so the empty key occurs, as do texts such as "1e5", "-1"
        // or "1.0" that equal other spellings when compared as numbers.
        static const char* const pieces[] = {"a", "A", "1", "0", " ", ".", "e", "5", "-", "b"};
        std::string key;
        for (int n = pick(5); n > 0; --n)
            key += pieces[pick(10)];
        return key;
    };
    for (const Layout& layout : Layouts) {
        test::TestWorkspace ws;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open("default.sqlite", &db), SQLITE_OK);
        Exec(db, std::string("begin; ") + layout.schema);
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, ("insert into " + TableOf(layout) + " (Badge, DisplayName) values (?, ?)").c_str(),
                                     -1, &insert, nullptr),
                  SQLITE_OK);
        for (int row = 0; row < 400; ++row) {
            const std::string key = makeKey();
            // Numbers 4 and 5 both reach the default, so about a third of the rows are text. The
            // key "1e5" becomes the integer 1 in case 0, where reading stops at the e, and the
            // real 100000 in case 1.
            switch (pick(6)) {   // the same text stored as each kind of value
            case 0: sqlite3_bind_int64(insert, 1, std::strtoll(key.c_str(), nullptr, 10)); break;
            case 1: sqlite3_bind_double(insert, 1, std::strtod(key.c_str(), nullptr)); break;
            case 2: sqlite3_bind_blob(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT); break;
            case 3: sqlite3_bind_null(insert, 1); break;
            default: sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT); break;
            }
            // The row number makes each name unique, so taking the wrong one of several equal keys
            // shows in the answer.
            const std::string name = "Row " + std::to_string(row);
            if (pick(10) == 0)
                sqlite3_bind_null(insert, 2);
            else
                sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
            // Needed before the next binding. A reset keeps the old values, but both parameters
            // are bound anew for each row, so nothing carries over.
            sqlite3_reset(insert);
        }
        // Must come before sqlite3_close, which fails while a statement is left.
        sqlite3_finalize(insert);
        Exec(db, "commit");
        sqlite3_close(db);
        std::vector<std::string> keys;
        // The keys come from the same generator as the rows, so both hits and misses are likely.
        for (int n = 0; n < 300; ++n)
            keys.push_back(makeKey());
        ExpectSameAnswers(layout, keys);
    }
}

TEST(BadgeKeyLookup, MissingTableOrColumnIsSQLitesError)
{
    test::TestWorkspace ws;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("default.sqlite", &db), SQLITE_OK);
    Exec(db, "create table badges (Badge text, Name text)");
    sqlite3_close(db);
    BadgeDatabase data;
    LinesPane pane;
    // Opening does not check the columns, so this has to succeed and leave the error to the
    // lookup.
    data.OpenDatabase();
    try {
        data.LookupDisplayName("Alpha", pane);
        FAIL() << "no error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "no such column: DisplayName");
    }
    // A failed statement must not be reported as an unknown badge.
    EXPECT_TRUE(pane.Lines().empty());
}

TEST(BadgeKeyLookup, RemembersAnswersOnlyWhileTheConnectionLasts)
{
    // The first schema is served from the copy and the second from its index (see Layouts), so
    // both ways are tested for stale answers.
    for (const char* schema : {"create table badges (Badge text, DisplayName text)",
                               "create table badges (Badge text, DisplayName text); create index b on badges(Badge)"}) {
        test::TestWorkspace ws;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open("default.sqlite", &db), SQLITE_OK);
        Exec(db, std::string(schema) + "; insert into badges values ('Alpha', 'Old name'), ('Beta', 'Beta')");
        BadgeDatabase data;
        LinesPane pane;
        data.OpenDatabase();
        EXPECT_EQ(data.LookupDisplayName("Alpha", pane), "Old name");
        data.CloseDatabase();
        // Changed between two imports: the next connection sees the change.
        Exec(db, "update badges set DisplayName = 'New name' where Badge = 'Alpha'");
        data.OpenDatabase();
        EXPECT_EQ(data.LookupDisplayName("Alpha", pane), "New name");
        // More distinct keys than are remembered: the answers stay right.
        for (size_t n = 0; n < BadgeKeyLookup::RememberedAnswers + 10; ++n)
            data.LookupDisplayName("Unknown " + std::to_string(n), pane);
        // Alpha was found both times, so the pane held no line before the loop, and each distinct
        // unknown key added one.
        EXPECT_EQ(pane.Lines().size(), BadgeKeyLookup::RememberedAnswers + 10);
        EXPECT_EQ(data.LookupDisplayName("Alpha", pane), "New name");
        // Beta is asked for the first time here, after the limit was passed; Alpha above was
        // already asked before it.
        EXPECT_EQ(data.LookupDisplayName("Beta", pane), "Beta");
        EXPECT_EQ(data.LookupDisplayName("Unknown 3", pane), "Unknown 3");
        EXPECT_EQ(pane.Lines().back(), "ERROR Unknown 3 badge not found.");
        // Asking for Unknown 3 again adds a line again, remembered or not: 10 more than the limit
        // from the loop and this one make 11.
        EXPECT_EQ(pane.Lines().size(), BadgeKeyLookup::RememberedAnswers + 11);
        sqlite3_close(db);
    }
}
