// The new chat log scan: which files are listed and imported, the carried
// character, the four keys written only when the scan completes, and the
// errors that end it.
#include "badgedb/BadgeDatabase.h"
#include "import/ChatImport.h"
#include "import/ChatLogScan.h"
#include "host/CancelRequest.h"
#include "host/Directories.h"
#include "host/EngineError.h"
#include "host/LinesPane.h"
#include "host/OrphanOwnerChooser.h"
#include "settings/SettingsStore.h"
#include "support/TestWorkspace.h"
#include "text/FileSystem.h"

#include <gtest/gtest.h>

using namespace hl;
using hl::test::ChatLine;
using hl::test::CrLf;
using V = std::vector<std::string>;

namespace {

// The scan never offers orphans.
class NoChooser : public OrphanOwnerChooser {
public:
    std::optional<std::string> ChooseOrphanOwner(const V&, const std::string&) override
    {
        ADD_FAILURE() << "orphans offered during a scan";
        return std::nullopt;
    }
};

class ChatLogScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""},
                               {"Beta", "Beta Medal", "History", "", ""},
                               {"Gamma", "Gamma Medal", "History", "", ""}});
        ws.MakeDirectory("logs");
        ws.MakeDirectory("Out");
        dirs.ChatLogDir = ws.Path("logs");
        dirs.OutputDir = ws.Path("Out");
    }

    std::string Log(const std::string& name) const { return ws.Path("logs") + hl::PathSeparator + name; }
    std::string Out(const std::string& name) const { return ws.Path("Out") + hl::PathSeparator + name; }

    // The scan's keys; the character the last file started with, when given.
    static std::string Keys(const std::string& y, const std::string& m, const std::string& d, const std::string& hero,
                            const std::optional<std::string>& start = std::nullopt)
    {
        return "[TApplication.Form1]\r\nlastyear=" + y + "\r\nlastmonth=" + m + "\r\nlastday=" + d
               + "\r\nlasthero=" + hero + "\r\n" + (start ? "starthero=" + *start + "\r\n" : "");
    }

    void Append(const std::string& name, const std::string& bytes) const
    {
        ws.Write("logs/" + name, ws.Read("logs/" + name) + bytes);
    }

    // The three logs of 14, 15 and 16 June 2019.
    void WriteJuneLogs()
    {
        ws.Write("logs/chatlog 2019-06-14.txt", CrLf({ChatLine("Welcome to City of Heroes, Old"),
                                                      ChatLine("Congratulations! You earned the Alpha badge.")}));
        ws.Write("logs/chatlog 2019-06-15.txt", CrLf({ChatLine("Congratulations! You earned the Beta badge."),
                                                      ChatLine("Welcome to City of Heroes, Rex"),
                                                      ChatLine("Congratulations! You earned the Alpha badge.")}));
        ws.Write("logs/chatlog 2019-06-16.txt", CrLf({ChatLine("Congratulations! You earned the Gamma badge."),
                                                      ChatLine("Now entering the Rogue Isles, Dr. Who"),
                                                      ChatLine("Alpha has been selected as new title.")}));
    }

    std::string ErrorOfScan()
    {
        try {
            scan.ScanNewChatLogs();
        } catch (const EngineError& e) {
            return e.what();
        }
        return "no error";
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

} // namespace

TEST_F(ChatLogScanTest, AMissingOrUnsetDirectoryOnlyClearsThePane)
{
    for (const std::string dir : {"", "missing", "default.sqlite"}) {
        dirs.ChatLogDir = dir;
        pane.AppendOutputLine("old line");
        scan.ScanNewChatLogs();
        EXPECT_TRUE(pane.Lines().empty()) << dir;
    }
    EXPECT_FALSE(ws.Exists("honorledger.ini"));
}

TEST_F(ChatLogScanTest, AFirstScanOfAnEmptyDirectoryCreatesTheKeys)
{
    ws.Write("logs/notes.txt", "");
    scan.ScanNewChatLogs();
    EXPECT_TRUE(pane.Lines().empty());
    EXPECT_EQ(ws.Read("honorledger.ini"), Keys("2000", "1", "1", "", ""));
}

TEST_F(ChatLogScanTest, TheFileOfTheStoredDateStartsAfreshAndTheNextOneCarriesItsCharacter)
{
    WriteJuneLogs();
    ws.Write("honorledger.ini", Keys("2019", "6", "15", "X"));
    std::vector<ScanProgress> reports;
    scan.ScanNewChatLogs([&](const ScanProgress& p) { reports.push_back(p); });

    EXPECT_EQ(pane.Lines(), (V{Log("chatlog 2019-06-14.txt"),
                               Log("chatlog 2019-06-15.txt"),
                               "Beta",
                               "Starting badges for Rex",
                               "Alpha",
                               "Saved badges to " + Out("Rex.txt"),
                               Log("chatlog 2019-06-16.txt"),
                               "Loading in file from lastcharacter " + Out("Rex.txt") + " : 1",
                               "Gamma",
                               "Saving badgelist " + Out("Rex.txt"),
                               "Starting badges for Dr. Who",
                               "Alpha",
                               "Saved badges to " + Out("Dr Who.txt")}));
    EXPECT_EQ(ws.Read("honorledger.ini"), Keys("2019", "6", "16", "Dr Who", "Rex"));
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\nGamma Medal\r\n");
    EXPECT_EQ(ws.Read("Out/Dr Who.txt"), "Alpha Medal\r\n");
    EXPECT_FALSE(ws.Exists("Out/Old.txt"));   // the 14 June file was only listed
    EXPECT_FALSE(ws.Exists("Out/X.txt"));     // X was not carried into the 15 June file

    const std::uint64_t total = ws.Read("logs/chatlog 2019-06-14.txt").size()
                                + ws.Read("logs/chatlog 2019-06-15.txt").size()
                                + ws.Read("logs/chatlog 2019-06-16.txt").size();
    ASSERT_EQ(reports.size(), 4u);
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].filesDone, i);
        EXPECT_EQ(reports[i].filesTotal, 3u);
        EXPECT_EQ(reports[i].bytesTotal, total);
    }
    EXPECT_EQ(reports[0].bytesDone, 0u);
    EXPECT_EQ(reports[1].bytesDone, ws.Read("logs/chatlog 2019-06-14.txt").size());
    EXPECT_EQ(reports[3].bytesDone, total);
}

TEST_F(ChatLogScanTest, AnEarlierStoredDateImportsEveryFileTheFirstWithTheStoredCharacter)
{
    WriteJuneLogs();
    ws.Write("Out/X.txt", "Zeta\r\n");
    ws.Write("honorledger.ini", Keys("2019", "6", "10", "X"));
    scan.ScanNewChatLogs();
    EXPECT_EQ(pane.Lines()[1], "Loading in file from lastcharacter " + Out("X.txt") + " : 1");
    EXPECT_EQ(pane.Lines()[2], "Saving badgelist " + Out("X.txt"));
    EXPECT_EQ(ws.Read("Out/X.txt"), "Zeta\r\n");
    // Old is carried into the 15 June file and receives its first badge.
    EXPECT_EQ(ws.Read("Out/Old.txt"), "Alpha Medal\r\nBeta Medal\r\n");
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\nGamma Medal\r\n");
    EXPECT_EQ(ws.Read("honorledger.ini"), Keys("2019", "6", "16", "Dr Who", "Rex"));
}

// A character plays across midnight: the new day's file has no login. The
// scan that stored that day reads it again the next time as it started it,
// with the character carried over, so badges earned after a scan go to him;
// and a last line that the game is still writing waits for its line break.
TEST_F(ChatLogScanTest, ASecondScanOfTheDayGoesOnWithTheCharacterCarriedOverMidnight)
{
    ws.Write("logs/chatlog 2019-06-15.txt", CrLf({ChatLine("Welcome to City of Heroes, Carry!")}));
    ws.Write("logs/chatlog 2019-06-16.txt", CrLf({ChatLine("Congratulations! You earned the Alpha badge.")}));
    scan.ScanNewChatLogs();
    EXPECT_EQ(ws.Read("Out/Carry.txt"), "Alpha Medal\r\n");
    EXPECT_EQ(ws.Read("honorledger.ini"), Keys("2019", "6", "16", "Carry", "Carry"));

    Append("chatlog 2019-06-16.txt", CrLf({ChatLine("Congratulations! You earned the Beta badge.")})
                                         + ChatLine("Congratulations! You earned the Gam"));
    scan.ScanNewChatLogs();
    EXPECT_EQ(ws.Read("Out/Carry.txt"), "Alpha Medal\r\nBeta Medal\r\n");
    EXPECT_EQ(pane.Lines(), (V{Log("chatlog 2019-06-15.txt"), Log("chatlog 2019-06-16.txt"),
                               "Loading in file from lastcharacter " + Out("Carry.txt") + " : 1", "Alpha", "Beta",
                               "Saved badges to " + Out("Carry.txt")}));

    Append("chatlog 2019-06-16.txt", "ma badge.\r\n");
    scan.ScanNewChatLogs();
    EXPECT_EQ(ws.Read("Out/Carry.txt"), "Alpha Medal\r\nBeta Medal\r\nGamma Medal\r\n");
    EXPECT_EQ(ws.Read("honorledger.ini"), Keys("2019", "6", "16", "Carry", "Carry"));

    // A new day: the day before is finished and read whole, its last line
    // too; the new day's file starts with the character the day before ended with.
    Append("chatlog 2019-06-16.txt", ChatLine("Welcome to City of Heroes, Rex"));
    ws.Write("logs/chatlog 2019-06-17.txt", CrLf({ChatLine("Congratulations! You earned the Alpha badge.")}));
    scan.ScanNewChatLogs();
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\n");
    EXPECT_EQ(ws.Read("honorledger.ini"), Keys("2019", "6", "17", "Rex", "Rex"));
}

// Another file of the stored date that the previous scan did not read last
// starts with no character, as before.
TEST_F(ChatLogScanTest, OnlyTheFileThePreviousScanReadLastStartsWithItsStoredCharacter)
{
    ws.Write("logs/chatlog 2019-06-16.txt", CrLf({ChatLine("Congratulations! You earned the Alpha badge.")}));
    ws.Write("logs/chatlog_2019-06-16.txt", CrLf({ChatLine("Congratulations! You earned the Beta badge.")}));
    ws.Write("honorledger.ini", Keys("2019", "6", "16", "Rex", "Carry"));
    scan.ScanNewChatLogs();
    EXPECT_FALSE(ws.Exists("Out/Rex.txt"));
    EXPECT_EQ(ws.Read("Out/Carry.txt"), "Beta Medal\r\n");
    EXPECT_EQ(ws.Read("honorledger.ini"), Keys("2019", "6", "16", "Carry", "Carry"));
}

TEST_F(ChatLogScanTest, FilesOlderThanTheStoredDateAreOnlyListedYetTheirDateIsStored)
{
    WriteJuneLogs();
    ws.Write("honorledger.ini", Keys("2019", "7", "1", "X"));
    scan.ScanNewChatLogs();
    EXPECT_EQ(pane.Lines(),
              (V{Log("chatlog 2019-06-14.txt"), Log("chatlog 2019-06-15.txt"), Log("chatlog 2019-06-16.txt")}));
    EXPECT_EQ(ws.Read("honorledger.ini"), Keys("2019", "6", "16", "X", ""));
    EXPECT_FALSE(ws.Exists("Out/Rex.txt"));
}

TEST_F(ChatLogScanTest, ListingIgnoresCaseSkipsSubdirectoriesAndKeepsOneSeparator)
{
    ws.Write("logs/Chatlog 2019-06-16.txt", "");
    ws.Write("logs/chatlog 2019-06-15.txt", "");
    ws.Write("logs/CHATLOG 2019-06-17.TXT", "");
    ws.Write("logs/mychatlog 2019-06-18.txt", "");
    ws.Write("logs/chatlog 2019-06-19.log", "");
    ws.Write("logs/sub/chatlog 2019-06-20.txt", "");
    ws.MakeDirectory("logs/chatlog 2019-06-21.txt");
    dirs.ChatLogDir = ws.Path("logs") + "/";
    scan.ScanNewChatLogs();
    EXPECT_EQ(pane.Lines(), (V{dirs.ChatLogDir + "chatlog 2019-06-15.txt", dirs.ChatLogDir + "Chatlog 2019-06-16.txt",
                               dirs.ChatLogDir + "CHATLOG 2019-06-17.TXT"}));
    EXPECT_EQ(ws.Read("honorledger.ini"), Keys("2019", "6", "17", "", ""));
}

TEST_F(ChatLogScanTest, APieceThatIsNoIntegerEndsTheScanWithTheKeysUntouched)
{
    const std::pair<std::string, std::string> cases[] = {
        {"chatlog-old.txt", "\"hatl\" is an invalid integer"},
        {"chatlog.txt", std::string("\"gs") + hl::PathSeparator + "c\" is an invalid integer"},
    };
    for (const auto& [name, message] : cases) {
        ws.Write("logs/chatlog 2019-06-15.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex")}));
        ws.Write("logs/" + name, "");
        ws.Write("honorledger.ini", Keys("2019", "6", "1", "X"));
        std::filesystem::remove(ws.Root() / "Out" / "Rex.txt");

        EXPECT_EQ(ErrorOfScan(), message) << name;
        EXPECT_EQ(pane.Lines().back(), Log(name));
        EXPECT_EQ(pane.Lines().front(), Log("chatlog 2019-06-15.txt"));
        EXPECT_TRUE(ws.Exists("Out/Rex.txt")) << "the earlier file stays imported";
        EXPECT_EQ(ws.Read("honorledger.ini"), Keys("2019", "6", "1", "X"));
        std::filesystem::remove(ws.Root() / "logs" / name);
    }
}

TEST_F(ChatLogScanTest, AnImpossibleDateEndsTheScanWithTheKeysUntouched)
{
    ws.Write("logs/chatlog 2019-02-30.txt", "");
    ws.Write("honorledger.ini", Keys("2019", "1", "1", "X"));
    EXPECT_EQ(ErrorOfScan(), "2019-2-30 is not a valid date specification");
    EXPECT_EQ(pane.Lines(), V{Log("chatlog 2019-02-30.txt")});
    EXPECT_EQ(ws.Read("honorledger.ini"), Keys("2019", "1", "1", "X"));
}

// A stored date that is no date (lastmonth=13, edited by hand) stops no
// scan: it counts as none, every log is read from the oldest, and the pane
// says so first.
TEST_F(ChatLogScanTest, AnInvalidStoredDateReadsEveryFileAndSaysSo)
{
    const std::string said = "The stored scan date 2019-13-15 is no date: the chat logs of \"" + ws.Path("logs")
                             + "\" are read from the oldest";
    ws.Write("honorledger.ini", Keys("2019", "13", "15", "X"));
    scan.ScanNewChatLogs();   // no matching file: the date is none now
    EXPECT_EQ(pane.Lines(), V{said});
    EXPECT_EQ(ws.Read("honorledger.ini"), Keys("2000", "1", "1", "", ""));

    ws.Write("honorledger.ini", Keys("2019", "13", "15", "X"));
    WriteJuneLogs();
    scan.ScanNewChatLogs();
    ASSERT_FALSE(pane.Lines().empty());
    EXPECT_EQ(pane.Lines().front(), said);
    // From the oldest, with no character: Old is carried into 15 June.
    EXPECT_EQ(ws.Read("Out/Old.txt"), "Alpha Medal\r\nBeta Medal\r\n");
    EXPECT_FALSE(ws.Exists("Out/X.txt"));
    EXPECT_EQ(ws.Read("honorledger.ini"), Keys("2019", "6", "16", "Dr Who", "Rex"));
}

TEST_F(ChatLogScanTest, AStoredMonthThatIsNoNumberReadsAsJanuary)
{
    ws.Write("logs/chatlog 2019-01-20.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex")}));
    ws.Write("honorledger.ini", Keys("2019", "June", "20", ""));
    scan.ScanNewChatLogs();
    EXPECT_EQ(pane.Lines(), (V{Log("chatlog 2019-01-20.txt"), "Starting badges for Rex",
                               "Saved badges to " + Out("Rex.txt")}));
    EXPECT_EQ(ws.Read("honorledger.ini"), Keys("2019", "1", "20", "Rex", ""));
}

TEST_F(ChatLogScanTest, AnErrorInsideAnImportEndsTheScanWithTheKeysUntouched)
{
    WriteJuneLogs();
    ws.Write("honorledger.ini", Keys("2019", "6", "15", "X"));
    dirs.OutputDir = ws.Path("missing");
    // The lists are written once every file is read, so the error comes
    // after the files' lines, and before any key is written.
    EXPECT_EQ(ErrorOfScan(), "Unable to create file \"" + ws.Path("missing") + PathSeparator + "Rex.txt\"");
    EXPECT_EQ(pane.Lines().front(), Log("chatlog 2019-06-14.txt"));
    EXPECT_EQ(pane.Lines().back(), "Saved badges to " + ws.Path("missing") + PathSeparator + "Dr Who.txt");
    EXPECT_EQ(ws.Read("honorledger.ini"), Keys("2019", "6", "15", "X"));
    EXPECT_FALSE(data.Connected());
}

namespace {

// Asks to stop from the given answer on.
class CancelAt : public CancelRequest {
public:
    explicit CancelAt(size_t at) : at_(at) {}
    bool CancelRequested() override { return ++asked_ >= at_; }
    size_t asked_ = 0;

private:
    size_t at_;
};

} // namespace

// Cancelled after a file: what was read so far is saved, the keys keep their
// values, and the pane says so; the next scan starts from the same point.
// Asked after the last file, there is nothing left to cancel.
TEST_F(ChatLogScanTest, ACancelledScanSavesItsListsAndLeavesTheKeys)
{
    WriteJuneLogs();
    ws.Write("honorledger.ini", Keys("2019", "6", "15", "X"));
    CancelAt afterSecond(2);
    scan.ScanNewChatLogs({}, &afterSecond);
    EXPECT_EQ(afterSecond.asked_, 2u);
    EXPECT_EQ(pane.Lines(), (V{Log("chatlog 2019-06-14.txt"), Log("chatlog 2019-06-15.txt"), "Beta",
                               "Starting badges for Rex", "Alpha", "Saved badges to " + Out("Rex.txt"),
                               ScanCancelledLine}));
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\n");
    EXPECT_EQ(ws.Read("honorledger.ini"), Keys("2019", "6", "15", "X"));
    EXPECT_FALSE(data.Connected());

    CancelAt never(99);
    scan.ScanNewChatLogs({}, &never);
    EXPECT_EQ(never.asked_, 2u);   // not after the last file
    EXPECT_EQ(pane.Lines().back(), "Saved badges to " + Out("Dr Who.txt"));
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\nGamma Medal\r\n");
    EXPECT_EQ(ws.Read("honorledger.ini"), Keys("2019", "6", "16", "Dr Who", "Rex"));
}
