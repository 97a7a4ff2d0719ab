// The character report: sorted error lines, exact lookups, the counted types
// and their labels, the Exploration remainder, the caption rule, the report
// list sorted and case-blind from the first report, counters that start again
// with every chosen file, and failures that stop the report where they occur.
#include "badgedb/BadgeDatabase.h"
#include "badgedb/CharacterReport.h"
#include "host/EngineError.h"
#include "host/LinesPane.h"
#include "support/RecordingReportHost.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

using namespace hl;
using hl::test::BadgeRow;
using V = std::vector<std::string>;

namespace {

// The fifteen summary lines for a total, a caption and the per-type counts
// in summary order (Exploration first, its remainder given as text).
V Summary(int total, const std::string& caption, const std::string& explorationLine, const std::array<int, 13>& rest)
{
    // Thirteen types in the order of the counts, Exploration left out because its line is built
    // apart. The blanks at both ends are part of the expected text, since the pane's lines are
    // compared exactly.
    static const char* const labels[] = {" Accolades ",           " Accomplishments ", " Achievements ",
                                         " Architect badges ",    " Consignment badges ", " Day Jobs ",
                                         " Defeat badges ",       " Event badges ",      " Gladiators ",
                                         " History badges ",      " Invention badges ",  " Ouroboros badges ",
                                         " PVP "};
    V lines{"Loaded " + std::to_string(total) + " badges for " + caption, explorationLine};
    // Count and label are paired by index: a 2 at index 5 gives " 2 Day Jobs ". With the two lines
    // above this makes fifteen.
    for (size_t i = 0; i < rest.size(); ++i)
        lines.push_back(" " + std::to_string(rest[i]) + labels[i]);
    return lines;
}

class CharacterReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Some rows are there to be miscounted. Ridge appears twice with different notes, Veteran
        // is a type without a summary line, and "history" differs from "History" in its first
        // letter alone, so Odd One must not raise the History count.
        ws.WriteBadgeDatabase({
            {"ex1", "Peak", "Exploration", "Atlas Park", "n1"},
            {"ex2", "Vale", "Exploration", "Atlas Park", "n2"},
            {"ex3", "Ridge", "Exploration", "Kings Row", "n3"},
            {"ex3b", "Ridge", "Exploration", "Kings Row", "other notes"},
            {"acc", "Hero's Cape", "Accolade", "cape", ""},
            {"dj1", "Cook", "Day Job", "", ""},
            {"dj2", "Chef", "Day Job", "", ""},
            {"dj3", "Baker", "Day Job", "", ""},
            {"vet", "Old Timer", "Veteran", "", ""},
            {"low", "Odd One", "history", "", ""},
            {"hist", "Historian", "History", "", ""},
            {"pvp", "Brawler", "PVP", "", ""},
            {"ev", "Spaced", "Event", "", ""},
        });
    }

    test::TestWorkspace ws;
    BadgeDatabase data;
    LinesPane pane;
    test::RecordingReportHost host;
    // Declared last because members are built in order of declaration and the report is handed the
    // three above.
    CharacterReport report{data, pane, host};
};

} // namespace

TEST_F(CharacterReportTest, ErrorLinesComeSortedBeforeTheSummaryAndOnlyExactNamesCount)
{
    // Out of order, mixed line ends, filtered lines, a trailing blank, a name
    // in other letter case, types that count in the total only.
    ws.Write("Out/Sam.Wise.txt", "Zed Unknown\r\nbaker\nCook\rPeak\r\n\r\n.\r\nReject Me\r\nSpaced \r\nOld Timer\r\n"
                                 "Odd One\r\nalpha unknown\r\nHero's Cape\r\nChef\r\nBrawler");
    // This line must be gone afterwards: a new report clears the pane first.
    pane.AppendOutputLine("left over");
    report.LoadReport(ws.Path("Out/Sam.Wise.txt"));

    // Sorted without regard to case; by bytes "Spaced " and "Zed Unknown" would precede the
    // lower-case names. Lookups are stricter: "baker" does not find Baker, and the trailing blank
    // keeps "Spaced " from finding Spaced.
    V expected{"ERROR: Badge alpha unknown is not in database", "ERROR: Badge baker is not in database",
               "ERROR: Badge Spaced  is not in database", "ERROR: Badge Zed Unknown is not in database"};
    // Of the 14 lines, four are unknown and three are filtered (the empty one, "." and "Reject
    // Me"), which leaves 7. Peak is one of three Exploration names, so 2 are left.
    V summary = Summary(7, "Sam.Wise", " 1 Exploration badges, 2 left to collect",
                        {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1});
    expected.insert(expected.end(), summary.begin(), summary.end());
    EXPECT_EQ(pane.Lines(), expected);

    EXPECT_EQ(report.BadgeTotal(), 7);
    // Index 0 is Exploration, followed by the summary order. The counters add up to 5, not 7,
    // because Old Timer and Odd One count in the total alone.
    EXPECT_EQ(report.TypeCounters(), (std::array<int, 14>{1, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(host.caption, "Sam.Wise");
    EXPECT_EQ(host.selected, 0);
    EXPECT_TRUE(host.enabled);
    // The report leaves the database open after loading, unlike the chat import, which closes it.
    EXPECT_TRUE(data.Connected());
    // Every line stays in the list, filtered and unknown ones included.
    EXPECT_EQ(report.ReportList().Size(), 14u);
    EXPECT_TRUE(report.ReportList().Contains("Reject Me"));
    EXPECT_TRUE(report.ReportList().Contains(""));
}

TEST_F(CharacterReportTest, ExplorationLineShowsWhatIsLeftOnlyWhileSomethingIs)
{
    // The database holds three distinct Exploration names (Ridge twice).
    struct Case {
        std::string file;
        int total;
        std::string line;
    };
    // What is left is the number of distinct names less those in the file, 3 - 2 = 1 in the second
    // case. At zero the whole tail of the line drops away.
    const Case cases[] = {
        {"", 0, " 0 Exploration badges, 3 left to collect"},
        {"Peak\r\nVale\r\n", 2, " 2 Exploration badges, 1 left to collect"},
        {"Ridge\r\nPeak\r\nVale\r\n", 3, " 3 Exploration badges"},
    };
    // The same report object loads the same path again with new contents, so nothing may be kept
    // from the round before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ws.Write("Al.txt", c.file);
        report.LoadReport("Al.txt");
        EXPECT_EQ(pane.Lines(), Summary(c.total, "Al", c.line, {}));
    }
}

TEST(ReportCaption, IsTheFileNameWithoutDirectoryAndLastExtension)
{
    // Slash, backslash and colon all end the directory part, on every platform. A dot in a
    // directory name is no extension, as "out.d/Bob" shows. ".txt" gives an empty caption, where
    // std::filesystem's stem would keep it whole.
    const std::pair<std::string, std::string> cases[] = {
        {"Bob.Smith.txt", "Bob.Smith"},
        {"C:\\Users\\me\\Out\\Bob.txt", "Bob"},
        {"d:Bob.txt", "Bob"},
        {"/home/me/out.d/Bob", "Bob"},
        {"mixed/dir\\a:Bob.Smith.txt", "Bob.Smith"},
        {".txt", ""},
        {"dir/", ""},
        {"Bob", "Bob"},
    };
    for (const auto& [path, caption] : cases)
        EXPECT_EQ(ReportCaption(path), caption) << path;
}

TEST_F(CharacterReportTest, ListIsSortedAndCaseBlindFromTheFirstReport)
{
    ws.Write("twice.txt", "Peak\r\nCook\r\nCOOK\r\ncook\r\n");
    ws.Write("other.txt", "Chef\r\nBrawler\r\n");

    report.LoadReport("twice.txt");
    const V first = pane.Lines();
    // The first spelling is the one kept. It matters, because the lookup is exact: had "COOK"
    // stayed instead, the badge would be reported as not in the database.
    EXPECT_EQ(report.ReportList().Entries(), (V{"Cook", "Peak"}));
    EXPECT_EQ(report.BadgeTotal(), 2);

    report.LoadReport("other.txt");
    EXPECT_EQ(report.ReportList().Entries(), (V{"Brawler", "Chef"}));
    // Loading another file in between must not alter what the first file gives.
    report.LoadReport("twice.txt");
    EXPECT_EQ(pane.Lines(), first);
    EXPECT_EQ(first, Summary(2, "twice", " 1 Exploration badges, 2 left to collect",
                             {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(CharacterReportTest, EveryChosenFileStartsTheCountersAgain)
{
    ws.Write("many.txt", "Peak\r\nVale\r\nCook\r\nChef\r\nBrawler\r\n");
    ws.Write("few.txt", "Cook\r\n");
    report.LoadReport("many.txt");
    report.LoadReport("few.txt");
    const V summary =
        Summary(1, "few", " 0 Exploration badges, 3 left to collect", {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(pane.Lines(), summary);

    // The badge type list's first entry shows the loaded report's summary
    // again, as often as it is chosen.
    pane.AppendOutputLine("stale");
    report.ShowBadgeType(0);
    EXPECT_EQ(pane.Lines(), summary);
    // With -1, no entry chosen, the pane still holds the summary.
    report.ShowBadgeType(-1);
    EXPECT_EQ(pane.Lines(), summary);
}

TEST_F(CharacterReportTest, UnreadableFileStopsAfterClearingWithoutSummary)
{
    ws.Write("Kim.txt", "Peak\r\n");
    report.LoadReport("Kim.txt");
    // The successful load left this true. It is reset so that the last check shows the failed load
    // did not set it.
    host.enabled = false;

    EXPECT_THROW(report.LoadReport(ws.Path("Gone.txt")), EngineError);
    // Pane, list, total and caption are all dealt with before the file is read, so a failure
    // leaves an empty report under the new name rather than the old one's numbers.
    EXPECT_TRUE(pane.Lines().empty());
    EXPECT_EQ(host.caption, "Gone");
    EXPECT_TRUE(report.ReportList().Empty());
    EXPECT_EQ(report.BadgeTotal(), 0);
    EXPECT_FALSE(host.enabled);
}

TEST(CharacterReportFailure, MissingTableIsAnErrorNamingItAndEnablesNothing)
{
    test::TestWorkspace ws;
    // SQLite accepts an empty file as a database without tables, so the failure comes from the
    // query and not from opening. The fixture is not used here because it would write a full
    // database.
    ws.Write("default.sqlite", "");   // an empty database: no badges table
    ws.Write("Kim.txt", "Peak\r\n");
    BadgeDatabase data;
    LinesPane pane;
    test::RecordingReportHost host;
    CharacterReport report(data, pane, host);
    try {
        report.LoadReport("Kim.txt");
        FAIL() << "no error";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("no such table: badges"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(pane.Lines().empty());
    // The caption is set before the database is asked, so it shows the chosen file even though the
    // report fails.
    EXPECT_EQ(host.caption, "Kim");
    EXPECT_FALSE(host.enabled);
}
