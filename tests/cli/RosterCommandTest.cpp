// honorledger-cli roster and who: the table of every character's badges,
// who still needs a badge or a zone's badges, CSV on these and on report
// and missing, and unknown names refused with the closest ones.
#include "roster/Roster.h"
#include "support/CliRunner.h"
#include "support/TestWorkspace.h"
#include "text/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace hl::test;
using V = std::vector<std::string>;

namespace {

// Checks the commands that look across several characters' lists, as aligned text and as CSV. The
// fixture writes one list directly in Out and one in a subfolder, and the tests point the program
// at Out with --output-dir, so both must be found by descending into folders. Expected counts
// follow from the six database rows and these two lists. The time column is computed from the
// files themselves through Changed, as it differs on each run.
class RosterCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two rows share one name under different ids, and the counts go by name: three
        // Accomplishment rows give 2 in the database. Alpha is a History badge whose fifth value
        // begins with a zone, which is enough for a zone query to include it.
        ws.WriteBadgeDatabase({
            {"peak", "Peak", "Exploration", "Atlas Park", "On the roof"},
            {"vale", "Vale", "Exploration", "Atlas Park", "By the bridge, west"},
            {"alpha", "Alpha", "History", "Read it", "Atlas Park (1, 2, 3): here."},
            {"Lobbyist", "Lobbyist / Crooked Politician", "Accomplishment", "Talk", ""},
            {"CrookedPolitician", "Lobbyist / Crooked Politician", "Accomplishment", "Talk", ""},
            {"cheese", "Say \"Cheese\", Please", "Accomplishment", "Smile, then", ""},
        });
        // The comma in the character's name is what forces CSV quoting, and "Unknown one" fills
        // the Unknown column without adding to Total.
        ws.Write("Out/Smith, Jo.txt", "Peak\r\nLobbyist / Crooked Politician\r\nUnknown one\r\n");
        ws.Write("Out/sub/Ann.txt", "Vale\r\n");
    }

    // The local time the program shows for a list's last change.
    std::string Changed(const std::string& relative)
    {
        // The file clock may have another epoch and tick than the system clock, so the time is
        // converted first and then cast to the duration LocalTimeText is given. The file must
        // already exist, since last_write_time throws otherwise.
        const auto time = std::filesystem::last_write_time(ws.Root() / relative);
        return hl::LocalTimeText(std::chrono::time_point_cast<std::chrono::system_clock::duration>(
            std::chrono::file_clock::to_sys(time)));
    }

    TestWorkspace ws;
};

} // namespace

TEST_F(RosterCommandTest, RosterPrintsOneRowPerListAndTheDatabaseCounts)
{
    CliResult r = RunCli({"--output-dir", "Out", "roster"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string types = "Accolade  Accomplishment  Achievement  Architect  Consignment  Day Job  Defeat  "
                              "Exploration  Event  Gladiator  History  Invention  Ouroboros  PVP  Veteran";
    // Smith, Jo has Total 2, from one Accomplishment and one Exploration badge, plus 1 unknown.
    // Morality is blank for both characters, and the database row leaves Total, Unknown and the
    // time empty.
    EXPECT_EQ(r.outLines(),
              (V{"Character    Morality  Total  " + types + "  Unknown      Last changed",
                 "Smith, Jo                  2         0               1            0          0            0        0       0"
                 "            1      0          0        0          0          0    0        0        1  "
                     + Changed("Out/Smith, Jo.txt"),
                 "Ann                        1         0               0            0          0            0        0       0"
                 "            1      0          0        0          0          0    0        0        0  "
                     + Changed("Out/sub/Ann.txt"),
                 "In database                          0               2            0          0            0        0       0"
                 "            2      0          0        1          0          0    0        0"}));
}

TEST_F(RosterCommandTest, WhoNeedsABadgeOrAZone)
{
    // One half of a name with " / " is enough, in any case, and the answer shows the full name.
    CliResult badge = RunCli({"--output-dir", "Out", "who", "crooked politician"});
    EXPECT_EQ(badge.status, 0) << badge.err;
    EXPECT_EQ(badge.outLines(), (V{"Lobbyist / Crooked Politician", " Needs it: Ann", " Has it: Smith, Jo"}));

    // The heading takes the database's spelling of the zone. Each character lacks one Exploration
    // badge and Alpha, hence "needs 2" twice; Alpha shows its fourth value, the Exploration badges
    // their fifth.
    CliResult zone = RunCli({"--output-dir", "Out", "who", "--zone", "ATLAS PARK"});
    EXPECT_EQ(zone.status, 0) << zone.err;
    // Characters by name.
    EXPECT_EQ(zone.outLines(), (V{"Atlas Park", " Ann: needs 2", "  Peak\t\tOn the roof", "  Alpha\t\tRead it",
                                  " Smith, Jo: needs 2", "  Vale\t\tBy the bridge, west", "  Alpha\t\tRead it"}));
}

TEST_F(RosterCommandTest, CsvQuotesFieldsWithCommasAndQuotes)
{
    CliResult roster = RunCli({"--output-dir", "Out", "roster", "--csv"});
    ASSERT_EQ(roster.status, 0) << roster.err;
    // After the 15 counts come 15 percentages in the same type order: 1 of 2 gives 50.0, 0 of 1
    // gives 0.0, and a type without database badges stays empty. The leading line break ties the
    // match to the start of a row.
    EXPECT_NE(roster.out.find("\r\n\"Smith, Jo\",,2,0,1,0,0,0,0,0,1,0,0,0,0,0,0,0,,50.0,,,,,,50.0,,,0.0,,,,,1,"
                              + Changed("Out/Smith, Jo.txt") + ","),
              std::string::npos)
        << roster.out;
    EXPECT_TRUE(roster.out.starts_with("Character,Morality,Total,Accolade,Accomplishment,"));

    CliResult zone = RunCli({"--output-dir", "Out", "who", "--zone", "Atlas Park", "--csv"});
    EXPECT_EQ(zone.out, "Zone,Character,Badge,Type,Place\r\n"
                        "Atlas Park,Ann,Peak,Exploration,On the roof\r\n"
                        "Atlas Park,Ann,Alpha,History,Read it\r\n"
                        "Atlas Park,\"Smith, Jo\",Vale,Exploration,\"By the bridge, west\"\r\n"
                        "Atlas Park,\"Smith, Jo\",Alpha,History,Read it\r\n");

    // A quote inside a field is doubled and the whole field quoted, so the badge name tests both
    // rules at once.
    CliResult who = RunCli({"--output-dir", "Out", "who", "say \"cheese\", please", "--csv"});
    EXPECT_EQ(who.out, "Badge,Character,Has it\r\n"
                       "\"Say \"\"Cheese\"\", Please\",Ann,no\r\n"
                       "\"Say \"\"Cheese\"\", Please\",\"Smith, Jo\",no\r\n");

    // Holding the shared name covers both of its rows, which leaves the "Cheese" badge as the one
    // still missing.
    CliResult missing = RunCli({"missing", "Out/Smith, Jo.txt", "Accomplishment", "--csv"});
    EXPECT_EQ(missing.out, "Character,Type,Badge,Description\r\n"
                           "\"Smith, Jo\",Accomplishment,\"Say \"\"Cheese\"\", Please\",\"Smile, then\"\r\n");

    // The option is also accepted before the file name. Total has no database count, so its last
    // field is empty, and Exploration comes ahead of Accolade, unlike in the roster's columns.
    CliResult report = RunCli({"report", "--csv", "Out/sub/Ann.txt"});
    EXPECT_TRUE(report.out.starts_with("Character,Type,Count,In database\r\n"
                                       "Ann,Total,1,\r\n"
                                       "Ann,Exploration,1,2\r\n"
                                       "Ann,Accolade,0,0\r\n"
                                       "Ann,Accomplishment,0,2\r\n"))
        << report.out;
}

TEST_F(RosterCommandTest, UnknownNamesExitWithTwoAndTheClosestNames)
{
    // The comma after "Lobbyist" shows that more suggestions follow. "Peak" is a badge, so --zone
    // must refuse it, and it still offers the sole zone although the two names are unlike.
    const std::pair<V, std::string> cases[] = {
        {{"who", "Lobyist"}, "Unknown badge \"Lobyist\"; closest: Lobbyist, "},
        {{"who", "--zone", "Atlas Prk"}, "Unknown zone \"Atlas Prk\"; closest: Atlas Park\n"},
        {{"who", "--zone", "Peak"}, "Unknown zone \"Peak\"; closest: Atlas Park\n"},
    };
    for (const auto& [args, message] : cases) {
        // The directory option goes before the command word, so each case's arguments are appended
        // after it.
        V all{"--output-dir", "Out"};
        all.insert(all.end(), args.begin(), args.end());
        CliResult r = RunCli(all);
        EXPECT_EQ(r.status, 2) << args[1];
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with(message)) << r.err;
        // The first line break must also be the last character. An empty text would pass this
        // comparison, as both sides become npos, but the message check above catches that.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}
