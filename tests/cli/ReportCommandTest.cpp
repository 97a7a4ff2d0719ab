// honorledger-cli report and missing: the report pane and each listing on
// standard output, the badge type chosen by its text, usage errors for types
// the list does not hold, and errors with status 1.
#include "support/CliRunner.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

using namespace hl::test;
using V = std::vector<std::string>;

namespace {

// Runs the program on one small badge database and one character's list, then checks the exit
// status and the text of both output streams. The fixture writes both inputs before each test, and
// the tests pass the list's relative path and read the CliResult. The same rows serve the summary,
// the listings and the error cases, so changing a row or a list line shifts the expected lines of
// several tests.
class ReportCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In Exploration rows the fourth value is the zone heading and the fifth the text beside
        // the badge. In Day Job and Accolade rows the fourth is printed in parentheses. An
        // Accolade's fifth value holds required ids split at "/", so "/nope//k1" yields an empty
        // piece, an unknown id, another empty piece and k1.
        ws.WriteBadgeDatabase({
            {"e1", "Peak", "Exploration", "Atlas Park", "top"},
            {"e2", "Vale", "Exploration", "Atlas Park", "low"},
            {"e3", "Ridge", "Exploration", "Kings Row", "far"},
            {"d1", "Slayer", "Defeat", "slay", ""},
            {"j1", "Cook", "Day Job", "kitchen", ""},
            {"k1", "Req One", "History", "r1", ""},
            {"k2", "Req Two", "History", "r2", ""},
            {"a1", "Top Hat", "Accolade", "hat", "k1/k2"},
            {"a2", "Odd Pieces", "Accolade", "odd", "/nope//k1"},
        });
        // The unknown names stand out of order here, so the sorted errors cannot simply follow the
        // file.
        ws.Write("Out/Jo.Ann.txt", "zz unknown\r\nslayer\r\nPeak\r\nSlayer\r\nAa unknown\r\n");
    }
    TestWorkspace ws;
};

// The rules are a fixed eleven dashes whatever the word; the Exploration listing has longer ones
// and is spelled out in its case.
V Header(const std::string& word) { return {"-----------", word, "-----------"}; }

} // namespace

TEST_F(ReportCommandTest, ReportPrintsSortedErrorsAndTheSummary)
{
    // The report calls this character "Jo.Ann": just the final ".txt" is cut off, not everything
    // from the first dot.
    CliResult r = RunCli({"report", "Out/Jo.Ann.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // "Slayer" comes after "slayer" and is dropped as the same name; the
    // kept spelling differs in case from the database's and is not counted.
    EXPECT_EQ(r.outLines(), (V{"ERROR: Badge Aa unknown is not in database",
                               "ERROR: Badge slayer is not in database",
                               "ERROR: Badge zz unknown is not in database",
                               "Loaded 1 badges for Jo.Ann",
                               " 1 Exploration badges, 2 left to collect",
                               " 0 Accolades ",
                               " 0 Accomplishments ",
                               " 0 Achievements ",
                               " 0 Architect badges ",
                               " 0 Consignment badges ",
                               " 0 Day Jobs ",
                               " 0 Defeat badges ",
                               " 0 Event badges ",
                               " 0 Gladiators ",
                               " 0 History badges ",
                               " 0 Invention badges ",
                               " 0 Ouroboros badges ",
                               " 0 PVP "}));

    // The list's own prompt text counts as a valid choice and gives the summary instead of a
    // listing.
    CliResult summary = RunCli({"missing", "Out/Jo.Ann.txt", "Select Badge Type"});
    EXPECT_EQ(summary.status, 0) << summary.err;
    const V reportLines = r.outLines();
    // The report has 18 lines: three errors, the "Loaded" line and 14 type lines. The last 15
    // therefore start at "Loaded", which pins that missing leaves the errors out.
    EXPECT_EQ(summary.outLines(), V(reportLines.end() - 15, reportLines.end()));
}

TEST_F(ReportCommandTest, MissingPrintsTheListingOfTheChosenType)
{
    auto concat = [](V a, const V& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Requirements come out last to first: "k1/k2" prints Req Two before Req One. An id the
    // database lacks keeps its text with empty type and description ("nope,,"), and an empty piece
    // becomes ",,".
    const std::pair<std::string, V> cases[] = {
        // The case-different "slayer" counts as held here.
        {"Defeat", concat(Header("Defeat"), {""})},
        {"Day Job", concat(Header("Day Job"), {"  Cook", "     (kitchen)", ""})},
        {"Exploration",
         {"------------------", "Exploration Badges", "------------------", "", " Atlas Park", "  Vale\t\tlow", "",
          " Kings Row", "  Ridge\t\tfar"}},
        {"Accolade", concat(Header("Accolades"),
                            {"  Top Hat", "     (hat)", "   Require :", "     Req Two,History,r2",
                             "     Req One,History,r1", "", "  Odd Pieces", "     (odd)", "   Require :",
                             "     Req One,History,r1", "     ,,", "     nope,,", "     ,,", "", ""})},
    };
    for (const auto& [type, lines] : cases) {
        CliResult r = RunCli({"missing", "Out/Jo.Ann.txt", type});
        EXPECT_EQ(r.status, 0) << type << ": " << r.err;
        EXPECT_EQ(r.outLines(), lines) << type;
    }
}

TEST_F(ReportCommandTest, TypesOutsideTheListAreUsageErrorsNamingTheChoices)
{
    // The match is exact: wrong case, an empty text and the listing's heading "Exploration Badges"
    // are all refused.
    for (const std::string type : {"accolade", "Veterans", "", "Exploration Badges"}) {
        CliResult r = RunCli({"missing", "Out/Jo.Ann.txt", type});
        EXPECT_EQ(r.status, 2) << type;
        EXPECT_EQ(r.out, "") << type;
        EXPECT_NE(r.err.find("Select Badge Type,Accolade,Accomplishment"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Day Job"), std::string::npos) << r.err;
    }
    EXPECT_EQ(RunCli({"missing", "Out/Jo.Ann.txt"}).status, 2);
    EXPECT_EQ(RunCli({"report"}).status, 2);
}

TEST_F(ReportCommandTest, AnUnreadableFileIsAnError)
{
    // The type given to missing is a valid one, so status 1 comes from the file and not from the
    // usage check.
    for (const V& args : {V{"report", "Out/Nobody.txt"}, V{"missing", "Out/Nobody.txt", "Accolade"}}) {
        CliResult r = RunCli(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Unable to open file \"Out/Nobody.txt\"\n");
    }
}
