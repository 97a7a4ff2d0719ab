// honorledger-cli scan: the pane on standard output, the stored directories
// and keys, the errors that leave the keys untouched, directory options that
// are never stored.
#include "cli/ScanCommandFixture.h"

TEST_F(ScanCommandTest, ScansTheStoredChatLogDirectoryFromTheStoredDate)
{
    CliResult r = RunCli({"scan"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.outLines(), JuneScan);
    EXPECT_EQ(r.err, "");   // no progress line without a terminal
    EXPECT_EQ(ws.Read("honorledger.ini"), Ini("2019", "6", "16", "Dr Who", StoredDirectories, "Rex"));
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\nGamma Medal\r\n");
    EXPECT_FALSE(ws.Exists("Out/Old.txt"));
    EXPECT_FALSE(ws.Exists("Out/X.txt"));

    // The next scan starts again at the 16 June file, with the character it
    // started with before.
    r = RunCli({"scan"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.outLines(), Native(V{"logs/chatlog 2019-06-14.txt", "logs/chatlog 2019-06-15.txt",
                                     "logs/Chatlog 2019-06-16.txt", "Loading in file from lastcharacter Out/Rex.txt : 2",
                                     "Gamma", "Saving badgelist Out/Rex.txt", "Starting badges for Dr. Who",
                                     "Loading badge list Out/Dr Who.txt", "Alpha", "Saved badges to Out/Dr Who.txt"}));
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\nGamma Medal\r\n");
}

TEST_F(ScanCommandTest, EndingsThatLeaveTheKeysUntouched)
{
    struct Case {
        std::string file;
        std::string error;
        V out;
    };
    const Case cases[] = {
        {"logs/chatlog-old.txt", "\"hatl\" is an invalid integer\n", JuneScan},
        {"logs/chatlog 2019-02-30.txt", "2019-2-30 is not a valid date specification\n", V{}},
    };
    for (const auto& c : cases) {
        ws.Write(c.file, "");
        CliResult r = RunCli({"scan"});
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_EQ(r.err, c.error);
        V expected = c.out;
        expected.push_back(Native(c.file));
        EXPECT_EQ(r.outLines(), expected);
        EXPECT_EQ(ws.Read("honorledger.ini"), Ini("2019", "6", "15", "X"));
        std::filesystem::remove(ws.Root() / c.file);
    }
}

TEST_F(ScanCommandTest, AFirstScanOfAnEmptyDirectoryCreatesTheKeysWithoutStoringTheOption)
{
    std::filesystem::remove(ws.Root() / "honorledger.ini");
    ws.MakeDirectory("empty");
    CliResult r = RunCli({"--chatlog-dir", "empty", "scan"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ws.Read("honorledger.ini"), Ini("2000", "1", "1", "", "", ""));

    // Without any chat log directory nothing at all happens.
    std::filesystem::remove(ws.Root() / "honorledger.ini");
    r = RunCli({"scan"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(ws.Exists("honorledger.ini"));
}

TEST_F(ScanCommandTest, DirectoryOptionsOverrideTheStoredOnesForOneRunOnly)
{
    ws.MakeDirectory("Out2");
    ws.Write("other/chatlog 2019-06-20.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex")}));
    CliResult r = RunCli({"--chatlog-dir", "other", "--output-dir", "Out2", "scan"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Another folder than the stored one has a position of its own: read
    // from its oldest log, the stored folder's character not carried in,
    // and the stored folder's position left as it was.
    EXPECT_EQ(r.outLines(),
              Native(V{"other/chatlog 2019-06-20.txt", "Starting badges for Rex", "Saved badges to Out2/Rex.txt"}));
    EXPECT_FALSE(ws.Exists("Out/Rex.txt"));
    EXPECT_FALSE(ws.Exists("Out2/X.txt"));
    EXPECT_EQ(ws.Read("honorledger.ini"), Ini("2019", "6", "15", "X") + "\r\n[ScanPositions]\r\nother=2019,6,20,Rex,\r\n");
}
