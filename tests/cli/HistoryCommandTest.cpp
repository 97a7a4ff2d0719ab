// honorledger-cli history: the journal's rows as a table and as CSV, one
// character by either of its names, and the fill from old chat logs, which
// writes no list and no scan key and adds nothing the second time.
#include "support/CliRunner.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

using namespace hl::test;
using V = std::vector<std::string>;

namespace {

// Feeds two dated chat logs to the history command and compares the journal it keeps with the
// characters' lists. SetUp writes the badge database and the logs. A run with --fill then puts the
// logs' rows into the journal in Out, and later runs read them back as CSV, as a table or into
// lists. The journal is the state these runs share, so a fill has to come before anything that
// shows or exports rows.
class HistoryCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The logs use the first column, the tables and lists the second. Gamma's second column
        // holds quotes and a comma, so the CSV has to quote it. "Unlisted" has no row here on
        // purpose.
        ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""},
                               {"Beta", "Beta Medal", "Accomplishment", "", ""},
                               {"Gamma", "Say \"Gamma\", Please", "Exploration", "", ""}});
        ws.MakeDirectory("Out");
        // The welcome line has to come before the badge line, as it names the character who gets
        // the badge.
        ws.Write("logs/chatlog 2019-06-14.txt",
                 CrLf({"2019-06-14 22:00:00 Welcome to City of Heroes, Night Owl!",
                       "2019-06-14 23:10:00 Congratulations! You earned the Beta badge."}));
        // Midnight: the character of the day before goes on.
        ws.Write("logs/chatlog 2019-06-15.txt",
                 CrLf({"2019-06-15 00:00:07 Congratulations! You earned the Alpha badge.",
                       "2019-06-15 00:30:00 Now entering the Rogue Isles, Dr. Who",
                       "2019-06-15 00:31:00 Gamma has been selected as new title.",
                       "2019-06-15 00:32:00 Congratulations! You earned the Unlisted badge."}));
    }

    TestWorkspace ws;
};

} // namespace

TEST_F(HistoryCommandTest, FillWritesNoListAndNoKeyAndAddsNothingTheSecondTime)
{
    const auto before = SnapshotFiles(ws.Root());
    CliResult r = RunCli({"--chatlog-dir", "logs", "--output-dir", "Out", "history", "--fill"});
    ASSERT_EQ(r.status, 0) << r.err;
    // No scan ever brought them into lists: the fill says so.
    const std::string gaps =
        "The journal holds 4 badges that the characters' lists lack: history --to-lists brings them in";
    // The four are Beta, Alpha, the Gamma title and Unlisted. The welcome and "Now entering" lines
    // name the character and are not counted.
    EXPECT_EQ(r.outLines(), (V{"Read 2 chat logs: 4 dated badge and title lines, 4 new to the journal", gaps}));
    EXPECT_TRUE(ws.Exists("Out/honorledger-journal.sqlite"));
    // The fill has just created the journal under the same root, so this equality needs
    // SnapshotFiles to leave the journal out.
    EXPECT_EQ(SnapshotFiles(ws.Root()), before);   // no list, no settings file

    r = RunCli({"--chatlog-dir", "logs", "--output-dir", "Out", "history", "--fill"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The logs are read in full again, so 4 stays and the new count drops to 0. The lists are
    // still missing, so the second line stays too.
    EXPECT_EQ(r.outLines(), (V{"Read 2 chat logs: 4 dated badge and title lines, 0 new to the journal", gaps}));

    r = RunCli({"--output-dir", "Out", "history", "--csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Alpha belongs to Night Owl although the second log never names him. Inner quotes are
    // doubled, and a badge the database lacks keeps its log name with an empty type.
    EXPECT_EQ(r.out, "Character,Date,Badge,Type,How\r\n"
                     "Night Owl,2019-06-14 23:10:00,Beta Medal,Accomplishment,earned\r\n"
                     "Night Owl,2019-06-15 00:00:07,Alpha Medal,History,earned\r\n"
                     "Dr. Who,2019-06-15 00:31:00,\"Say \"\"Gamma\"\", Please\",Exploration,title\r\n"
                     "Dr. Who,2019-06-15 00:32:00,Unlisted,,earned\r\n");

    // Into the lists, each written once, with a scan's lines; then the
    // journal and the lists agree.
    r = RunCli({"--output-dir", "Out", "history", "--to-lists"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Alpha Medal comes before Beta Medal although it was earned later, so lists do not follow the
    // dates.
    EXPECT_EQ(r.outLines(), Native(V{"Starting badges for Dr Who", "Say \"Gamma\", Please", "Unlisted",
                                     "Saved badges to Out/Dr Who.txt", "Starting badges for Night Owl", "Alpha Medal",
                                     "Beta Medal", "Saved badges to Out/Night Owl.txt"}));
    EXPECT_EQ(ws.Read("Out/Night Owl.txt"), "Alpha Medal\r\nBeta Medal\r\n");
    EXPECT_EQ(ws.Read("Out/Dr Who.txt"), "Say \"Gamma\", Please\r\nUnlisted\r\n");
    r = RunCli({"--chatlog-dir", "logs", "--output-dir", "Out", "history", "--fill"});
    // With all four rows in the lists, the line about gaps is gone.
    EXPECT_EQ(r.outLines(), (V{"Read 2 chat logs: 4 dated badge and title lines, 0 new to the journal"}));
}

TEST_F(HistoryCommandTest, OneCharacterByEitherNameUndatedRowsLast)
{
    // A build export tells no time.
    ws.WriteGameIds({{"Plaque03", "Gamma"}});
    ws.Write("build.txt", CrLf({"Night Owl: Level 50 Magic Class_Blaster", "", "Character Profile:",
                                "------------------", "Level 1: Inherent Inherent Brawl", "\tEMPTY",
                                "------------------", "Badges Earned:", "------------------", "Plaque03"}));
    // The undated row enters the journal before the dated ones, so its last place below cannot
    // come from the order of insertion.
    ASSERT_EQ(RunCli({"--output-dir", "Out", "parse", "build.txt"}).status, 0);
    ASSERT_EQ(RunCli({"--chatlog-dir", "logs", "--output-dir", "Out", "history", "--fill"}).status, 0);
    for (const char* name : {"night owl", "Night Owl.txt", "NIGHT OWL"}) {
        CliResult r = RunCli({"--output-dir", "Out", "history", name});
        ASSERT_EQ(r.status, 0) << r.err;
        // The blank date keeps its column width, and Dr. Who's two rows are left out.
        EXPECT_EQ(r.outLines(), (V{"Character  Date                 Badge                Type            How",
                                  "Night Owl  2019-06-14 23:10:00  Beta Medal           Accomplishment  earned",
                                  "Night Owl  2019-06-15 00:00:07  Alpha Medal          History         earned",
                                  "Night Owl                       Say \"Gamma\", Please  Exploration     build export"}))
            << name;
    }
    CliResult r = RunCli({"--output-dir", "Out", "history", "Nobody"});
    // An unknown name ends with 2, not with an empty table and 0.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "No character \"Nobody\" in the journal\n");
}
