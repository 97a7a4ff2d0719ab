// honorledger-cli parse: the pane on standard output, the orphan choice by
// option, a build save file, errors with status 1 and usage errors with
// status 2.
#include "support/CliRunner.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

using namespace hl::test;
using V = std::vector<std::string>;

namespace {

// Runs the parse command on a chat log or a build save file and checks the pane, the error stream,
// the exit status and the list files together. SetUp's chat log packs the cases into five lines: a
// badge before any character is known, a badge the database lacks, and a title taken by a second
// character. Since Dr Who already has a list, the runs also show that new badges are merged into
// it.
class ParseCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""}});
        ws.Write("Out/Dr Who.txt", "Zeta\r\n");
        // The first line is the orphan, because no character has been named yet. Gamma is unknown
        // to the database but still goes to Rex.
        ws.Write("chat.txt", CrLf({ChatLine("Congratulations! You earned the Alpha badge."),
                                   ChatLine("Welcome to City of Heroes, Rex"),
                                   ChatLine("Congratulations! You earned the Gamma badge."),
                                   ChatLine("Now entering the Rogue Isles, Dr. Who"),
                                   ChatLine("Alpha has been selected as new title.")}));
    }
    TestWorkspace ws;
};

} // namespace

TEST_F(ParseCommandTest, PrintsThePaneAndCancelsOrphansWithoutATerminal)
{
    CliResult r = RunCli({"--output-dir", "Out", "parse", "chat.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The first "Alpha" is the orphan, printed ahead of any character's heading. The second comes
    // from the title line, which counts as holding the badge.
    EXPECT_EQ(r.outLines(), (V{"ERROR Gamma badge not found.", "Alpha", "Starting badges for Rex", "Gamma",
                              "Starting badges for Dr. Who", "Alpha", "Canceled adding orphaned badges."}));
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Gamma\r\n");
    // Zeta stays from the old list, and the dot of "Dr. Who" is dropped in the file name.
    EXPECT_EQ(ws.Read("Out/Dr Who.txt"), "Alpha Medal\r\nZeta\r\n");
}

TEST_F(ParseCommandTest, OrphansGoToAListedCharacterOnly)
{
    // An empty list is enough to make Alice a character who can be chosen.
    ws.Write("Out/Alice.txt", "");
    CliResult r = RunCli({"--output-dir", "Out", "parse", "chat.txt", "--orphans-to", "Alice"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.outLines().back(), "Adding orphaned badges to Alice");
    EXPECT_EQ(ws.Read("Out/Alice.txt"), "Alpha Medal\r\n");

    r = RunCli({"--output-dir", "Out", "parse", "chat.txt", "--orphans-to", "Nobody"});
    // A name without a list cancels the orphans only; the rest of the parse counts as done, hence
    // status 0 with a note on standard error.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.outLines().back(), "Canceled adding orphaned badges.");
    EXPECT_NE(r.err.find("Nobody"), std::string::npos);
    EXPECT_FALSE(ws.Exists("Out/Nobody.txt"));
}

TEST_F(ParseCommandTest, ErrorsGoToStandardErrorWithThePaneSoFar)
{
    CliResult r = RunCli({"--output-dir", "Missing", "parse", "chat.txt"});
    EXPECT_EQ(r.status, 1);
    // The database error is out before the first list is saved. Saving Rex's list then fails, as
    // the output folder is not created.
    EXPECT_EQ(r.outLines(), V{"ERROR Gamma badge not found."});
    EXPECT_EQ(r.err, "Unable to create file \"" + Native("Missing/Rex.txt") + "\"\n");

    r = RunCli({"parse", "nothing.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Unable to open file \"nothing.txt\"\n");
}

// A character's build save file, told from a chat log by its content.
TEST_F(ParseCommandTest, ImportsABuildSaveFile)
{
    ws.WriteGameIds({{"Plaque01", "Alpha"}});
    // The file starts with a UTF-8 byte order mark, and PLAQUE01 differs in case from the stored
    // id. Neither may hinder the import.
    ws.Write("build.txt", "\xEF\xBB\xBF" + CrLf({"Dr. Who: Level 50 Magic Class_Blaster", "", "Character Profile:",
                                                 "------------------", "Level 1: Inherent Inherent Brawl", "\tEMPTY",
                                                 "------------------", "Badges Earned:", "------------------",
                                                 "PLAQUE01", "Nowhere1"}));
    CliResult r = RunCli({"--output-dir", "Out", "parse", "build.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Two ids split into one new and one unknown; the unknown one is reported without failing the
    // run.
    EXPECT_EQ(r.outLines(), (V{"Starting badges for Dr. Who", "Alpha", "Unknown game badge id \"Nowhere1\"",
                              "2 game badge ids in the file, 1 new to the list, 1 unknown"}));
    EXPECT_EQ(ws.Read("Out/Dr Who.txt"), "Alpha Medal\r\nZeta\r\n");
}

TEST(ParseCommandUsage, UsageErrorsHelpAndVersion)
{
    // None of these runs names a file to read, so a bare workspace is enough.
    TestWorkspace ws;
    EXPECT_EQ(RunCli({}).status, 2);
    EXPECT_EQ(RunCli({"parse"}).status, 2);
    EXPECT_EQ(RunCli({"frobnicate"}).status, 2);
    CliResult help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("parse"), std::string::npos);
    CliResult version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.out.find("honorledger-cli"), std::string::npos);
}
