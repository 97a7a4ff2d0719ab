// The badge database: read-only connection, exact lookups with quotes in keys,
// NULL display names, distinct counts, and errors that name their cause.
#include "badgedb/BadgeDatabase.h"
#include "host/EngineError.h"
#include "host/LinesPane.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

using namespace hl;
using hl::test::BadgeRow;

// Four rules of the lookup: the first of two rows with the same key wins, a NULL display name
// comes back as empty text without an error line, an unknown key comes back as itself, and each
// unknown key adds one line to the pane.
TEST(BadgeDatabase, LooksUpExactKeysAndReportsUnknownOnes)
{
    test::TestWorkspace ws;
    ws.WriteBadgeDatabase({
        {"Alpha", "Alpha Medal", "History", "", ""},
        {"Alpha", "Second Row", "History", "", ""},
        {"Hero's Hero", "Heroic", "Accolade", "", ""},
        {"Nameless", std::nullopt, "Event", "", ""},
    });
    BadgeDatabase data;
    LinesPane pane;
    data.OpenDatabase();
    // Opening an open database must not throw or drop the connection.
    data.OpenDatabase();
    EXPECT_TRUE(data.Connected());
    EXPECT_EQ(data.LookupDisplayName("Alpha", pane), "Alpha Medal");
    EXPECT_EQ(data.LookupDisplayName("Hero's Hero", pane), "Heroic");
    EXPECT_EQ(data.LookupDisplayName("Nameless", pane), "");
    EXPECT_TRUE(pane.Lines().empty());
    EXPECT_EQ(data.LookupDisplayName("alpha", pane), "alpha");
    // Pasted into the SQL text, this key would match every row. Coming back as unknown shows that
    // its quotes are taken as part of the value.
    EXPECT_EQ(data.LookupDisplayName("x' or '1'='1", pane), "x' or '1'='1");
    EXPECT_EQ(pane.Lines(), (std::vector<std::string>{"ERROR alpha badge not found.",
                                                       "ERROR x' or '1'='1 badge not found."}));
    data.CloseDatabase();
    // Closing twice must be harmless too.
    data.CloseDatabase();
    EXPECT_FALSE(data.Connected());
}

TEST(BadgeDatabase, CountsDistinctDisplayNamesOfAType)
{
    test::TestWorkspace ws;
    ws.WriteBadgeDatabase({
        {"A", "Peak", "Exploration", "Zone", ""},
        {"B", "Peak", "Exploration", "Zone", ""},
        {"C", "Vale", "Exploration", "Zone", ""},
        {"D", std::nullopt, "Exploration", "Zone", ""},
        {"E", "Medal", "exploration", "Zone", ""},
    });
    BadgeDatabase data;
    data.OpenDatabase();
    // Peak counts once for its two rows, Vale once, the NULL name not at all, and the lower-case
    // "exploration" is another type: 2.
    EXPECT_EQ(data.CountBadgesOfType("Exploration"), 2);
    EXPECT_EQ(data.CountBadgesOfType("Day Job"), 0);
}

TEST(BadgeDatabase, MissingDatabaseIsAnErrorNamingThePathAndIsNotCreated)
{
    test::TestWorkspace ws;
    BadgeDatabase data;
    try {
        data.OpenDatabase();
        FAIL() << "no error";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("\"./default.sqlite\""), std::string::npos) << e.what();
    }
    EXPECT_FALSE(data.Connected());
    // SQLite's plain open creates a missing file, so the absence of one is checked apart from the
    // error.
    EXPECT_FALSE(ws.Exists("default.sqlite"));
}

TEST(BadgeDatabase, DamagedDatabasesFailWithSqlitesMessage)
{
    test::TestWorkspace ws;
    ws.Write("default.sqlite", "this is not a database, just text that is long enough to look like a header");
    BadgeDatabase data;
    LinesPane pane;
    // This succeeds on a file of plain text, because SQLite does not read the header until a
    // statement needs it. The error therefore belongs to the first lookup.
    data.OpenDatabase();
    try {
        data.LookupDisplayName("Alpha", pane);
        FAIL() << "no error";
    } catch (const EngineError& e) {
        EXPECT_EQ(std::string(e.what()), "file is not a database");
    }
    data.CloseDatabase();

    ws.WriteBadgeDatabase({});
    data.OpenDatabase();
    // Setting the statement must not throw by itself; the unknown column is an error of Open.
    data.badgeRows.SetStatement("select Nothing from badges");
    EXPECT_THROW(data.badgeRows.Open(), EngineError);
}
