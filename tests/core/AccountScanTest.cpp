// Several chat log folders, a game account each: every folder is scanned
// from its own stored position, a character is carried only from one of
// its own logs to the next, switching the folder in Options and back
// resumes where each stopped, and a folder that is missing, spelt twice or
// whose stored position is damaged is handled on its own.
#include "badgedb/BadgeDatabase.h"
#include "import/ChatImport.h"
#include "import/ChatLogScan.h"
#include "host/Directories.h"
#include "host/LinesPane.h"
#include "host/OrphanOwnerChooser.h"
#include "journal/JournalFill.h"
#include "journal/JournalGaps.h"
#include "chatlog/DirectoryOptions.h"
#include "settings/SettingsStore.h"
#include "support/TestWorkspace.h"
#include "text/FileFaultHook.h"
#include "text/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

using namespace hl;
using hl::test::ChatLine;
using hl::test::CrLf;
using V = std::vector<std::string>;

namespace {

class NoChooser : public OrphanOwnerChooser {
public:
    std::optional<std::string> ChooseOrphanOwner(const V&, const std::string&) override { return std::nullopt; }
};

std::string Earned(const std::string& badge) { return ChatLine("Congratulations! You earned the " + badge + " badge."); }
std::string Welcome(const std::string& name) { return ChatLine("Welcome to City of Heroes, " + name); }

class AccountScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""},
                               {"Beta", "Beta Medal", "History", "", ""},
                               {"Gamma", "Gamma Medal", "History", "", ""},
                               {"Delta", "Delta Medal", "History", "", ""}});
        ws.MakeDirectory("Out");
        dirs.OutputDir = ws.Path("Out");
        // The first account: Rex plays on 15 and 16 June.
        ws.Write("PlayerOne/Logs/chatlog 2019-06-15.txt", CrLf({Welcome("Rex"), Earned("Alpha")}));
        ws.Write("PlayerOne/Logs/chatlog 2019-06-16.txt", CrLf({Earned("Beta")}));
        // The second account, played before: its logs are older than the
        // first account's last one, and its first one opens with a badge
        // before any login (an orphan of that account, never Rex's).
        ws.Write("AltAccount/Logs/chatlog 2019-06-10.txt",
                 CrLf({Earned("Gamma"), Welcome("Zed"), Earned("Delta")}));
        ws.Write("AltAccount/Logs/chatlog 2019-06-11.txt", CrLf({Earned("Alpha"), Welcome("Kay"), Earned("Beta")}));
    }

    // Options: the chat log folders in this order, then OK.
    void Choose(const V& folders)
    {
        V texts;
        for (const auto& folder : folders)
            texts.push_back(ws.Path(folder));
        const std::string before = dirs.ChatLogDir;
        ApplyDirectoryOptions(texts, dirs.OutputDir, dirs, settings);
        SaveDirectorySettings(settings, dirs, before);
    }

    std::map<std::string, std::string> ListFiles() const
    {
        std::map<std::string, std::string> lists;
        for (const auto& entry : std::filesystem::directory_iterator(ws.Root() / "Out"))
            if (entry.path().extension() == ".txt")
                lists[entry.path().stem().string()] = ws.Read("Out/" + entry.path().filename().string());
        return lists;
    }

    hl::test::TestWorkspace ws;
    Directories dirs;
    LinesPane pane;
    BadgeDatabase data;
    NoChooser chooser;
    SettingsStore settings;
    ChatImport import{data, pane, chooser, dirs};
    ChatLogScan scan{import, pane, settings, dirs};
};

const std::string A = "PlayerOne/Logs", B = "AltAccount/Logs";

} // namespace

// The reproduction of two accounts: scan one, choose the other, scan, play
// on, switch back and forth. Every badge reaches its own character's list,
// and a scan with nothing new adds nothing.
TEST_F(AccountScanTest, SwitchingBetweenAccountsResumesEachWhereItStopped)
{
    using Lists = std::map<std::string, std::string>;
    struct Step {
        std::string what;
        V choose;                                      // Options first, when not empty
        std::vector<std::pair<std::string, V>> play;   // lines the game appends to a log
        size_t read;                                   // files the scan reads
        Lists lists;                                   // every list after the scan
    };
    const Lists afterA{{"Rex", "Alpha Medal\r\nBeta Medal\r\n"}};
    // Gamma came before any login in the second account: nobody's. Zed is
    // carried from 10 June into 11 June (Alpha before Kay's login).
    const Lists afterB{{"Rex", "Alpha Medal\r\nBeta Medal\r\n"},
                       {"Zed", "Alpha Medal\r\nDelta Medal\r\n"},
                       {"Kay", "Beta Medal\r\n"}};
    Lists rexPlays = afterB;
    rexPlays["Rex"] = "Alpha Medal\r\nBeta Medal\r\nGamma Medal\r\n";
    Lists kayPlays = rexPlays;
    kayPlays["Kay"] = "Beta Medal\r\nGamma Medal\r\n";
    Lists bothPlay = kayPlays;
    bothPlay["Rex"] = "Alpha Medal\r\nBeta Medal\r\nDelta Medal\r\nGamma Medal\r\n";
    bothPlay["Kay"] = "Alpha Medal\r\nBeta Medal\r\nGamma Medal\r\n";
    const std::string lastOfA = A + "/chatlog 2019-06-16.txt", lastOfB = B + "/chatlog 2019-06-11.txt";

    const Step steps[] = {
        {"scan the first account", {A}, {}, 2, afterA},
        {"choose the second account and scan", {B}, {}, 2, afterB},
        {"scan it again: nothing new", {}, {}, 1, afterB},
        {"Rex plays on, back to the first account", {A}, {{lastOfA, {Earned("Gamma")}}}, 1, rexPlays},
        {"Kay plays on, back to the second", {B}, {{lastOfB, {Earned("Gamma")}}}, 1, kayPlays},
        {"both accounts at once", {A, B}, {}, 2, kayPlays},
        {"both played", {}, {{lastOfA, {Earned("Delta")}}, {lastOfB, {Earned("Alpha")}}}, 2, bothPlay},
        {"a third scan adds nothing", {}, {}, 2, bothPlay},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (!step.choose.empty())
            Choose(step.choose);
        for (const auto& [log, lines] : step.play)
            ws.Write(log, ws.Read(log) + CrLf(lines));
        const ScanOutcome outcome = scan.ScanNewChatLogs();
        EXPECT_EQ(outcome.filesRead, step.read);
        EXPECT_TRUE(outcome.missingFolders.empty());
        EXPECT_EQ(ListFiles(), step.lists);
    }
    // The program's own keys hold the first folder's position, as they
    // always did; the other folder's is an entry of its own.
    EXPECT_EQ(settings.ReadIntegerSetting("lastday", 1), 16);
    EXPECT_EQ(settings.ReadStringSetting("lasthero", ""), "Rex");
    EXPECT_EQ(settings.ReadSectionSetting("ScanPositions", ws.Path(B), ""), "2019,6,11,Kay,Zed");
    EXPECT_EQ(settings.ReadSectionSetting("ScanPositions", "ChatLogDirectory2", ""), ws.Path(B));
}

// A folder of the list that is gone: the others are scanned, the scan says
// which one it could not read, and the gone one keeps its position. A
// second spelling of a folder (a trailing separator, a link) is the same
// folder, read once.
TEST_F(AccountScanTest, AMissingFolderIsNamedAndASecondSpellingIsReadOnce)
{
    ws.Write("honorledger.ini", "[ScanPositions]\r\n" + ws.Path("Gone/Logs") + "=2019,6,1,Old,\r\n");
    // Windows makes links for administrators only (and wine not at all):
    // there the link is left out.
    std::error_code noLink;
    std::filesystem::create_directory_symlink(ws.Root() / "AltAccount", ws.Root() / "Link", noLink);
    dirs.ChatLogDir = ws.Path(A);
    dirs.MoreChatLogDirs = {ws.Path("Gone/Logs"), ws.Path(A) + PathSeparator, ws.Path(B)};
    if (!noLink)
        dirs.MoreChatLogDirs.push_back(ws.Path("Link/Logs"));
    const ScanOutcome outcome = scan.ScanNewChatLogs();
    EXPECT_EQ(outcome.missingFolders, V{ws.Path("Gone/Logs")});
    EXPECT_EQ(outcome.filesListed, 4u);
    EXPECT_EQ(outcome.filesRead, 4u);
    EXPECT_EQ(pane.Lines().back(), "Chat log folder \"" + ws.Path("Gone/Logs") + "\" not found");
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\nBeta Medal\r\n");
    EXPECT_EQ(ws.Read("Out/Kay.txt"), "Beta Medal\r\n");
    EXPECT_EQ(settings.ReadSectionSetting("ScanPositions", ws.Path("Gone/Logs"), ""), "2019,6,1,Old,");
    EXPECT_EQ(settings.ReadSectionSetting("ScanPositions", ws.Path(B), ""), "2019,6,11,Kay,Zed");

    // Only the link named: the same position, nothing read twice.
    if (noLink)
        return;
    dirs.MoreChatLogDirs = {ws.Path("Link/Logs")};
    EXPECT_EQ(scan.ScanNewChatLogs().filesRead, 2u);   // the last log of each
    EXPECT_EQ(settings.ReadSectionSetting("ScanPositions", ws.Path("Link/Logs"), "none"), "none");
}

// A stored position that is no position (edited by hand): that folder is
// read from its oldest log and a pane line says so; the other folder goes
// on from its own position.
TEST_F(AccountScanTest, ADamagedStoredPositionReadsThatFolderFromItsOldestLog)
{
    const struct {
        std::string ownKeys;   // the program's own keys
        std::string entry;     // the second folder's entry
        std::string firstLine;
    } cases[] = {
        {"lastyear=2019\r\nlastmonth=13\r\nlastday=1\r\nlasthero=Rex\r\n", "2019,6,11,Kay,Zed",
         "The stored scan date 2019-13-1 is no date: the chat logs of \"" + ws.Path(A) + "\" are read from the oldest"},
        {"lastyear=2019\r\nlastmonth=6\r\nlastday=16\r\nlasthero=Rex\r\nstarthero=Rex\r\n", "2019-06-11 Kay",
         "The stored scan position of \"" + ws.Path(B) + "\" (\"2019-06-11 Kay\") is damaged: its chat logs are "
         "read from the oldest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstLine);
        std::filesystem::remove_all(ws.Root() / "Out");
        ws.MakeDirectory("Out");
        ws.Write("honorledger.ini", "[TApplication.Form1]\r\n" + c.ownKeys + "ChatLogDirectory="
                                        + ScrambleValue(ws.Path(A), ChatLogDirectoryKeyString) + "\r\n\r\n[ScanPositions]\r\n"
                                        + ws.Path(B) + "=" + c.entry + "\r\n");
        dirs.ChatLogDir = ws.Path(A);
        dirs.MoreChatLogDirs = {ws.Path(B)};
        const ScanOutcome outcome = scan.ScanNewChatLogs();
        // The damaged folder's two logs, and the other's last one.
        EXPECT_EQ(outcome.filesRead, 3u);
        EXPECT_TRUE(std::find(pane.Lines().begin(), pane.Lines().end(), c.firstLine) != pane.Lines().end());
        EXPECT_EQ(settings.ReadIntegerSetting("lastmonth", 0), 6);
        EXPECT_EQ(settings.ReadSectionSetting("ScanPositions", ws.Path(B), ""), "2019,6,11,Kay,Zed");
    }
}

// The journal filled from both accounts' logs, which no scan read: the
// badges it holds that the lists lack are counted, and one action brings
// them into the lists, each list written once; then nothing is left.
TEST_F(AccountScanTest, BadgesTheJournalHoldsAndTheListsLackAreBroughtIn)
{
    dirs.ChatLogDir = ws.Path(A);
    dirs.MoreChatLogDirs = {ws.Path(B)};
    ws.Write("Out/Rex.txt", "Alpha Medal\r\n");
    JournalFill fill(data, dirs);
    const FillOutcome filled = fill.Fill();
    EXPECT_EQ(filled.filesRead, 4u);
    // Rex's Beta (16 June, carried), Zed's Delta and Alpha (carried into
    // 11 June, not into the first account), Kay's Beta; Gamma had no owner.
    const std::vector<JournalGap> gaps = FindJournalGaps(ws.Path("Out"));
    EXPECT_EQ(GapEntries(gaps), 4u);
    EXPECT_EQ(JournalGapsLine(GapEntries(gaps)), "The journal holds 4 badges that the characters' lists lack");

    size_t renames = 0;
    SetFileFaultHook([&](FileCall call, const std::string&) {
        renames += call == FileCall::Rename;
        return 0;
    });
    const size_t added = BringJournalGapsIntoLists(ws.Path("Out"), pane, nullptr);
    SetFileFaultHook({});
    EXPECT_EQ(added, 4u);
    EXPECT_EQ(renames, 3u);   // one write per list
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\nBeta Medal\r\n");
    EXPECT_EQ(ws.Read("Out/Zed.txt"), "Alpha Medal\r\nDelta Medal\r\n");
    EXPECT_EQ(ws.Read("Out/Kay.txt"), "Beta Medal\r\n");
    // The list's path as the journal names it (with either separator).
    EXPECT_EQ(std::count_if(pane.Lines().begin(), pane.Lines().end(),
                            [](const std::string& line) {
                                return line.starts_with("Loading badge list ") && line.ends_with("Rex.txt");
                            }),
              1);
    EXPECT_EQ(std::count(pane.Lines().begin(), pane.Lines().end(), "Starting badges for Zed"), 1);
    EXPECT_EQ(pane.Lines().back().rfind("Saved badges to ", 0), 0u);
    EXPECT_EQ(GapEntries(FindJournalGaps(ws.Path("Out"))), 0u);
    // No scan position was written by any of it.
    EXPECT_FALSE(ws.Exists("honorledger.ini"));
}
