// honorledger-cli options: shows and changes the two stored directories with
// the Options dialog's OK rule; every command starts from the stored
// directories, and the directory options before a command are never stored.
#include "support/CliRunner.h"
#include "support/PlatformFiles.h"
#include "support/TestWorkspace.h"

#include "settings/SettingsStore.h"
#include "text/FileSystem.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace hl::test;
using V = std::vector<std::string>;

namespace {

constexpr const char* Section = "[TApplication.Form1]\r\n";

std::string Stored(const std::string& chatLog, const std::string& output)
{
    return "ChatLogDirectory=" + hl::ScrambleValue(chatLog, "lighthouse") + "\r\nOutputDirectory="
           + hl::ScrambleValue(output, "blueprint") + "\r\n";
}

class OptionsCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ws.MakeDirectory("logs");
        ws.MakeDirectory("Out");
        ws.MakeDirectory("Out2");
        cwd = hl::CurrentDirectory();
    }
    TestWorkspace ws;
    std::string cwd;
};

} // namespace

TEST_F(OptionsCommandTest, ShowsEmptyDirectoriesWithoutWritingAFile)
{
    CliResult r = RunCli({"options"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ChatLogDirectory=\nOutputDirectory=\n");
    EXPECT_FALSE(ws.Exists("honorledger.ini"));
}

TEST_F(OptionsCommandTest, StoresWhatTheDialogsOkWouldAndShowsIt)
{
    CliResult r = RunCli({"options", "--chatlog-dir", "logs/", "--output-dir", "nowhere"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ChatLogDirectory=logs/\nOutputDirectory=" + cwd + "\n");
    // "logs/" with the key "lighthouse", byte for byte.
    EXPECT_EQ(ws.Read("honorledger.ini"), std::string(Section) + "ChatLogDirectory=0006001b5b\r\nOutputDirectory="
                                              + hl::ScrambleValue(cwd, "blueprint") + "\r\n");
    EXPECT_EQ(RunCli({"options"}).out, r.out);

    // One option: the other directory keeps its stored text.
    r = RunCli({"options", "--output-dir", "Out"});
    EXPECT_EQ(r.out, "ChatLogDirectory=logs/\nOutputDirectory=Out\n");
    // An empty text or a file is no directory.
    ws.Write("afile", "");
    r = RunCli({"options", "--chatlog-dir", "", "--output-dir", "afile"});
    EXPECT_EQ(r.out, "ChatLogDirectory=" + cwd + "\nOutputDirectory=" + cwd + "\n");
}

TEST_F(OptionsCommandTest, AnUnsetStoredDirectoryBecomesTheWorkingDirectoryOnOk)
{
    CliResult r = RunCli({"options", "--chatlog-dir", "logs"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ChatLogDirectory=logs\nOutputDirectory=" + cwd + "\n");
}

TEST_F(OptionsCommandTest, HandWrittenContentSurvives)
{
    ws.Write("honorledger.ini", "; mine\r\n[TApplication.Form1]\r\nLASTYEAR=2019\r\n\r\n[Other]\r\nx = 1\r\n");
    CliResult r = RunCli({"options", "--chatlog-dir", "logs", "--output-dir", "Out"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ws.Read("honorledger.ini"),
              "; mine\r\n[TApplication.Form1]\r\nLASTYEAR=2019\r\n" + Stored("logs", "Out") + "\r\n[Other]\r\nx=1\r\n");
}

TEST_F(OptionsCommandTest, EveryCommandUsesTheStoredDirectoriesAndOptionsAreNotStored)
{
    ws.WriteBadgeDatabase({});
    ws.Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex")}));
    ASSERT_EQ(RunCli({"options", "--chatlog-dir", "logs", "--output-dir", "Out"}).status, 0);
    const std::string ini = ws.Read("honorledger.ini");

    CliResult r = RunCli({"parse", "chat.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ws.Exists("Out/Rex.txt"));

    r = RunCli({"--output-dir", "Out2", "parse", "chat.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ws.Exists("Out2/Rex.txt"));
    EXPECT_EQ(ws.Read("honorledger.ini"), ini);

    // Options before the command are neither shown nor stored by it.
    r = RunCli({"--output-dir", "Out2", "--chatlog-dir", "Out2", "options"});
    EXPECT_EQ(r.out, "ChatLogDirectory=logs\nOutputDirectory=Out\n");
    r = RunCli({"--output-dir", "Out2", "options", "--chatlog-dir", "Out"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ChatLogDirectory=Out\nOutputDirectory=Out\n");
    EXPECT_EQ(ws.Read("honorledger.ini"), std::string(Section) + Stored("Out", "Out"));
}

TEST_F(OptionsCommandTest, ASettingsFileThatCannotBeReadOrWritten)
{
    ws.MakeDirectory("honorledger.ini");
    CliResult r = RunCli({"options", "--chatlog-dir", "logs"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Unable to create file \"honorledger.ini\"\n");
    EXPECT_EQ(r.out, "");
    std::filesystem::remove(ws.Root() / "honorledger.ini");

    // A file exists but cannot be opened: the stored values cannot be
    // loaded, and no command runs.
    UnopenableFile unopenable(ws.Path("honorledger.ini"));
    ws.WriteBadgeDatabase({});
    ws.Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex")}));
    for (const V& args : {V{"options"}, V{"scan"}, V{"--output-dir", "Out", "parse", "chat.txt"}}) {
        r = RunCli(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_EQ(r.err, "Unable to open file \"honorledger.ini\"\n");
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(ws.Exists("Out/Rex.txt"));
}

// Several chat log folders, one a game account: stored in the order given,
// the first as ChatLogDirectory as always, the others numbered; a second
// spelling of a folder is left out; one --chatlog-dir again stores one.
TEST_F(OptionsCommandTest, SeveralChatLogFoldersAreStoredInTheirOrder)
{
    ws.MakeDirectory("alt/Logs");
    CliResult r = RunCli({"options", "--chatlog-dir", "logs", "--chatlog-dir", "alt/Logs", "--chatlog-dir",
                          "alt/Logs/", "--chatlog-dir", "gone/Logs", "--output-dir", "Out"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ChatLogDirectory=logs\nChatLogDirectory2=alt/Logs\nChatLogDirectory3=gone/Logs\n"
                     "OutputDirectory=Out\n");
    EXPECT_EQ(ws.Read("honorledger.ini"), std::string(Section) + Stored("logs", "Out")
                                              + "\r\n[ScanPositions]\r\nChatLogDirectory2=alt/Logs\r\n"
                                                "ChatLogDirectory3=gone/Logs\r\n");
    EXPECT_EQ(RunCli({"options"}).out, r.out);
    // Changing the output folder alone keeps the chat log folders.
    EXPECT_EQ(RunCli({"options", "--output-dir", "Out2"}).out,
              "ChatLogDirectory=logs\nChatLogDirectory2=alt/Logs\nChatLogDirectory3=gone/Logs\nOutputDirectory=Out2\n");

    r = RunCli({"options", "--chatlog-dir", "logs"});
    EXPECT_EQ(r.out, "ChatLogDirectory=logs\nOutputDirectory=Out2\n");
    EXPECT_EQ(ws.Read("honorledger.ini"), std::string(Section) + Stored("logs", "Out2"));
}
