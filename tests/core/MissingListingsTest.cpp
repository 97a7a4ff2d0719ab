// The missing badge listings: the choice by index, nothing while the database
// is closed, one type's missing badges, Exploration badges by zone, Accolades
// with their missing requirements in reverse order (unknown, blank and empty
// pieces included), and the splitting of requirement notes.
#include "badgedb/BadgeDatabase.h"
#include "badgedb/CharacterReport.h"
#include "host/EngineError.h"
#include "host/LinesPane.h"
#include "support/RecordingReportHost.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace hl;
using V = std::vector<std::string>;

TEST(SplitRequirements, GivesUntrimmedPiecesLastFirst)
{
    const std::pair<std::string, V> cases[] = {
        {"", {}},
        {"abc", {"abc"}},
        {"a/b/c", {"c", "b", "a"}},
        {"a//b", {"b", "", "a"}},
        {"a/", {"", "a"}},
        {"/a", {"a", ""}},
        {"/", {"", ""}},
        {"k1 / k2", {" k2", "k1 "}},
    };
    for (const auto& [text, pieces] : cases) {
        V target{"kept"};
        SplitRequirements(text, target);
        V expected{"kept"};
        expected.insert(expected.end(), pieces.begin(), pieces.end());
        EXPECT_EQ(target, expected) << text;
    }
}

namespace {

class MissingListingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ws.WriteBadgeDatabase({
            {"h1", "Alpha", "History", "first", ""},
            {"h2", "Beta", "History", "second", ""},
            {"h3", "Gamma", "History", "third", "x"},
            {"h3b", "Gamma", "History", "third", "y"},
            {"d1", "Slayer", "Defeat", "slay", ""},
            {"e1", "Peak", "Exploration", "Atlas Park", "top"},
            {"e2", "Vale", "Exploration", "Atlas Park", "by the bridge"},
            {"e3", "Ridge", "Exploration", "Kings Row", ""},
            {"e4", "Spire", "Exploration", "Steel Canyon", "high"},
            {"k1", "Req One", "Invention", "r1", ""},
            {"k2", "Req Two", "Invention", "r2", ""},
            {"k3", "Owned A", "Gladiator", "", ""},
            {"k4", "Owned B", "Gladiator", "", ""},
            {"a1", "Top Hat", "Accolade", "hat", " k1/k2 \t"},
            {"a2", "Bare", "Accolade", "nothing needed", "   "},
            {"a3", "Held All", "Accolade", "held", "k3/k4"},
            {"a4", "Odd Pieces", "Accolade", "odd", "k1 / zz//"},
            {"a5", "Owned Acc", "Accolade", "mine", "k1"},
        });
        ws.Write("Cat.txt", "Peak\r\nSPIRE\r\nslayer\r\nAlpha\r\nOwned A\r\nowned b\r\nOwned Acc\r\n");
    }

    void Choose(int index)
    {
        pane.AppendOutputLine("stale");
        report.ShowBadgeType(index);
    }

    test::TestWorkspace ws;
    BadgeDatabase data;
    LinesPane pane;
    test::RecordingReportHost host;
    CharacterReport report{data, pane, host};
};

} // namespace

TEST_F(MissingListingsTest, NothingHappensWhileTheDatabaseIsClosed)
{
    pane.AppendOutputLine("keep");
    report.ShowBadgeType(1);
    report.ShowBadgeType(0);
    EXPECT_EQ(pane.Lines(), V{"keep"});

    report.LoadReport("Cat.txt");
    data.CloseDatabase();   // as every chat import does at its end
    pane.ClearOutput();
    pane.AppendOutputLine("keep");
    for (int index : {0, 1, 8, 11})
        report.ShowBadgeType(index);
    EXPECT_EQ(pane.Lines(), V{"keep"});

    report.LoadReport("Cat.txt");
    Choose(7);
    EXPECT_EQ(pane.Lines(), (V{"-----------", "Defeat", "-----------", ""}));
}

TEST_F(MissingListingsTest, OneTypeListsMissingNamesWithDescriptions)
{
    report.LoadReport("Cat.txt");
    Choose(11);
    // Alpha is held; Gamma's rows differ in their notes only, so it shows twice.
    EXPECT_EQ(pane.Lines(), (V{"-----------", "History", "-----------", "  Beta", "     (second)", "  Gamma",
                               "     (third)", "  Gamma", "     (third)", ""}));

    // The choice goes by index ("Exploration" stands before "Event"); a type
    // with every badge held, or with none in the database, gives four lines.
    const std::pair<int, std::string> types[] = {
        {7, "Defeat"}, {2, "Accomplishment"}, {6, "Day Job"}, {9, "Event"}, {15, "Veteran"}};
    for (const auto& [index, word] : types) {
        Choose(index);
        EXPECT_EQ(pane.Lines(), (V{"-----------", word, "-----------", ""})) << index;
    }
    EXPECT_THROW(report.ShowBadgeType(16), EngineError);
}

TEST_F(MissingListingsTest, ExplorationGroupsMissingBadgesByZone)
{
    report.LoadReport("Cat.txt");
    const V expected{"------------------",
                     "Exploration Badges",
                     "------------------",
                     "",
                     " Atlas Park",
                     "  Vale\t\tby the bridge",
                     "",
                     " Kings Row",
                     "  Ridge\t\t"};
    Choose(8);
    EXPECT_EQ(pane.Lines(), expected);

    // The zones are walked again from the first on the next listing, and the
    // listing replaces whatever the pane holds.
    pane.AppendOutputLine("more");
    report.ListMissingExploration();
    EXPECT_EQ(pane.Lines(), expected);

    ws.Write("All.txt", "Peak\r\nVale\r\nRidge\r\nSpire\r\n");
    report.LoadReport("All.txt");
    Choose(8);
    EXPECT_EQ(pane.Lines(), (V{"------------------", "Exploration Badges", "------------------"}));
}

TEST_F(MissingListingsTest, AccoladesShowMissingRequirementsLastFirst)
{
    report.LoadReport("Cat.txt");
    Choose(1);
    EXPECT_EQ(pane.Lines(), (V{"-----------",
                               "Accolades",
                               "-----------",
                               "  Top Hat",
                               "     (hat)",
                               "   Require :",
                               "     Req Two,Invention,r2",
                               "     Req One,Invention,r1",
                               "",
                               "  Bare",
                               "     (nothing needed)",
                               "",
                               "  Held All",
                               "     (held)",
                               "",
                               "  Odd Pieces",
                               "     (odd)",
                               "   Require :",
                               "     ,,",
                               "     ,,",
                               "      zz,,",
                               "     k1 ,,",
                               "",
                               ""}));

    // A list holding an empty line holds the empty pieces, and one holding
    // a piece as written holds that piece.
    ws.Write("Blank.txt", "\r\nReq Two\r\nk1 \r\n");
    report.LoadReport("Blank.txt");
    Choose(1);
    EXPECT_EQ(pane.Lines(), (V{"-----------",
                               "Accolades",
                               "-----------",
                               "  Top Hat",
                               "     (hat)",
                               "   Require :",
                               "     Req One,Invention,r1",
                               "",
                               "  Bare",
                               "     (nothing needed)",
                               "",
                               "  Held All",
                               "     (held)",
                               "   Require :",
                               "     Owned B,Gladiator,",
                               "     Owned A,Gladiator,",
                               "",
                               "  Odd Pieces",
                               "     (odd)",
                               "   Require :",
                               "      zz,,",
                               "",
                               "  Owned Acc",
                               "     (mine)",
                               "   Require :",
                               "     Req One,Invention,r1",
                               "",
                               ""}));

    ws.Write("Every.txt", "Top Hat\r\nBare\r\nheld all\r\nOdd Pieces\r\nOwned Acc\r\n");
    report.LoadReport("Every.txt");
    Choose(1);
    EXPECT_EQ(pane.Lines(), (V{"-----------", "Accolades", "-----------", ""}));
}

// Each row of the zone query is a block of its own: its heading and the
// badges that its statement finds, in the order of the zone rows.
TEST(MissingExplorationBlocks, OneBlockPerZoneRow)
{
    struct Case {
        const char* what;
        const char* rows;   // values of (Badge, DisplayName, Type, Description, Notes, X, Y, Z)
        V lines;
    };
    const V header{"------------------", "Exploration Badges", "------------------"};
    auto with = [&](V more) {
        V lines = header;
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    const Case cases[] = {
        {"two zones, one missing badge each",
         "('e1','Peak','Exploration','Atlas Park','top',1,2,3),('e2','Ridge','Exploration','Kings Row','',0,0,0)",
         with({"", " Atlas Park", "  Peak\t\ttop", "", " Kings Row", "  Ridge\t\t"})},
        // A NULL zone reads as the empty text: its block finds the empty
        // zone's rows, as the empty zone's own block does.
        {"a NULL zone and an empty zone",
         "('n1','Nowhere','Exploration',NULL,'n',0,0,0),('m1','Blank','Exploration','','b',0,0,0)",
         with({"", " ", "  Blank\t\tb", "", " ", "  Blank\t\tb"})},
        {"only a NULL zone", "('n1','Nowhere','Exploration',NULL,'n',0,0,0)", header},
        {"one zone's rows differ in their place",
         "('e1','Peak','Exploration','Atlas Park','top',1,2,3),('e1b','Peak','Exploration','Atlas Park','top',4,5,6)",
         with({"", " Atlas Park", "  Peak\t\ttop", "  Peak\t\ttop"})},
    };
    for (const Case& c : cases) {
        test::TestWorkspace ws;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open("default.sqlite", &db), SQLITE_OK);
        const std::string sql =
            std::string("create table badges (Badge, DisplayName, Type, Description, Notes, X, Y, Z);"
                        "insert into badges values ")
            + c.rows + ";";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << c.what;
        sqlite3_close(db);
        ws.Write("None.txt", "");
        BadgeDatabase data;
        LinesPane pane;
        test::RecordingReportHost host;
        CharacterReport report(data, pane, host);
        report.LoadReport("None.txt");
        report.ShowBadgeType(8);
        EXPECT_EQ(pane.Lines(), c.lines) << c.what;
    }
}

TEST(MissingListingsFailure, DatabaseErrorLeavesThePaneEmpty)
{
    test::TestWorkspace ws;
    // A badges table without the X, Y and Z columns the Exploration listing selects.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("default.sqlite", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "create table badges (Badge, DisplayName, Type, Description, Notes);"
                           "insert into badges values ('e1', 'Peak', 'Exploration', 'Atlas Park', '');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ws.Write("Cat.txt", "");
    BadgeDatabase data;
    LinesPane pane;
    test::RecordingReportHost host;
    CharacterReport report(data, pane, host);
    report.LoadReport("Cat.txt");
    EXPECT_EQ(pane.Lines().size(), 15u);
    try {
        report.ShowBadgeType(8);
        FAIL() << "no error";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("no such column: X"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(pane.Lines().empty());
    // The other listings still work on the same connection.
    report.ShowBadgeType(1);
    EXPECT_EQ(pane.Lines(), (V{"-----------", "Accolades", "-----------", ""}));
}
