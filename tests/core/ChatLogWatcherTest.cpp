// The chat log watcher, driven wake-up by wake-up while the test writes the
// chat log as the game does: lines in pieces, a new day's file, badges before
// the first login, a login switch, a file cut short and written again, the
// directory gone for a while; and the catch-up with what the previous scan
// left, the stored scan keys, the lines shown and the orphans given away.
#include "badgedb/BadgeDatabase.h"
#include "chatlog/ChatImport.h"
#include "chatlog/ChatLogScan.h"
#include "watch/ChatLogTail.h"
#include "watch/ChatLogWatcher.h"
#include "host/Directories.h"
#include "host/LinesPane.h"
#include "host/OrphanOwnerChooser.h"
#include "host/WatchHost.h"
#include "settings/SettingsStore.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace hl;
using hl::test::CrLf;
using hl::test::Native;
using V = std::vector<std::string>;

namespace {

class RecordingWatchHost : public WatchHost {
public:
    void WatchLine(const std::string& line, WatchLineKind kind) override
    {
        lines.push_back(line);
        if (kind == WatchLineKind::Badge)
            badgeLines.push_back(line);
    }
    void WatchStatus(const std::string& file, const std::string& character) override
    {
        statuses.push_back(file + " | " + character);
    }
    void WatchError(const std::string& message) override { errors.push_back(message); }

    V lines, badgeLines, statuses, errors;
};

class ChoosingOwner : public OrphanOwnerChooser {
public:
    explicit ChoosingOwner(std::optional<std::string> owner) : owner_(std::move(owner)) {}
    std::optional<std::string> ChooseOrphanOwner(const V& badges, const std::string&) override
    {
        offered = badges;
        return owner_;
    }
    V offered;

private:
    std::optional<std::string> owner_;
};

// A chat line as the game writes it, at a given time of day.
std::string At(const std::string& clock, const std::string& text) { return "2026-12-17 " + clock + " " + text; }
std::string Badge(const std::string& key) { return "Congratulations! You earned the " + key + " badge."; }
std::string Welcome(const std::string& name) { return "Welcome to City of Heroes, " + name; }

class ChatLogWatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "Exploration", "Atlas Park", ""},
                               {"Beta", "Beta Medal", "Exploration", "Atlas Park", ""},
                               {"Gamma", "Gamma Medal", "Exploration", "Atlas Park", ""},
                               {"Lobby", "Lobby Lizard", "History", "", ""},
                               {"Delta", "Delta Medal", "Accolade", "", ""}});
        ws.MakeDirectory("logs");
        ws.MakeDirectory("Out");
        dirs.ChatLogDir = ws.Path("logs");
        dirs.OutputDir = ws.Path("Out");
    }

    // Appends bytes to a chat log, as the game does.
    void Append(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(ws.Path("logs/" + name), std::ios::binary | std::ios::app);
        out << bytes;
    }

    std::string List(const std::string& character) const
    {
        return ws.Exists("Out/" + character + ".txt") ? ws.Read("Out/" + character + ".txt") : "(none)";
    }

    std::string StoredKeys() const
    {
        return std::to_string(settings.ReadIntegerSetting("lastyear", 0)) + "-"
               + std::to_string(settings.ReadIntegerSetting("lastmonth", 0)) + "-"
               + std::to_string(settings.ReadIntegerSetting("lastday", 0)) + " "
               + settings.ReadStringSetting("lasthero", "(none)");
    }

    hl::test::TestWorkspace ws;
    Directories dirs;
    SettingsStore settings;
    BadgeDatabase data;
    RecordingWatchHost host;
};

TEST_F(ChatLogWatcherTest, LineWrittenInPiecesIsImportedOnlyWhenComplete)
{
    const std::string log = "chatlog 2026-12-17.txt";
    ws.Write("logs/" + log, CrLf({At("20:30:00", Welcome("Night Owl"))}));
    ChatLogWatcher watcher(dirs, settings, data, host);
    watcher.Start();
    EXPECT_EQ(List("Night Owl"), "");

    // Table of the pieces the game may leave between two reads.
    struct Piece {
        std::string bytes;
        std::string listAfter;
    };
    const std::vector<Piece> pieces = {
        {At("20:31:22", "Congratulations! You earned the Lob"), ""},
        {"by badge.", ""},
        {"\r", "Lobby Lizard\r\n"},   // a CR ends the line; the LF may follow later
        {"\n" + At("20:31:30", Badge("Alpha")) + "\r", "Alpha Medal\r\nLobby Lizard\r\n"},
        {"\n", "Alpha Medal\r\nLobby Lizard\r\n"},
    };
    for (const auto& piece : pieces) {
        Append(log, piece.bytes);
        watcher.TakeNewLines(false);
        EXPECT_EQ(List("Night Owl"), piece.listAfter) << "after " << piece.bytes;
    }
    EXPECT_EQ(host.badgeLines, (V{"20:31:22  Night Owl earned Lobby Lizard (History)",
                                  "20:31:30  Night Owl earned Alpha Medal (Exploration, Atlas Park: 2 left in the zone)"}));
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(ChatLogWatcherTest, LoginSwitchBadgeTwiceAndUnknownBadge)
{
    const std::string log = "chatlog 2026-12-17.txt";
    ws.Write("Out/Rex.txt", CrLf({"Beta Medal"}));
    ws.Write("logs/" + log, "");
    ChatLogWatcher watcher(dirs, settings, data, host);
    watcher.Start();
    Append(log, CrLf({At("20:00:00", Welcome("Night Owl")), At("20:00:01", Badge("Alpha")),
                      At("20:00:02", Badge("Alpha"))}));
    watcher.TakeNewLines(false);
    Append(log, CrLf({At("20:05:00", "Now entering the Rogue Isles, Rex"), At("20:05:01", Badge("Gamma")),
                      At("20:05:02", Badge("Omega")), At("20:05:03", "Alpha has been selected as new title."),
                      At("20:05:04", "Reject Alpha has been selected as new title.")}));
    watcher.TakeNewLines(false);

    EXPECT_EQ(List("Night Owl"), CrLf({"Alpha Medal"}));
    EXPECT_EQ(List("Rex"), CrLf({"Alpha Medal", "Beta Medal", "Gamma Medal", "Omega"}));
    EXPECT_EQ(host.lines, (V{"Watching " + Native(dirs.ChatLogDir + "/" + log), "20:00:00  Now playing Night Owl",
                             "20:00:01  Night Owl earned Alpha Medal (Exploration, Atlas Park: 2 left in the zone)",
                             "20:05:00  Now playing Rex",
                             "20:05:01  Rex earned Gamma Medal (Exploration, Atlas Park: 1 left in the zone)",
                             "20:05:02  Rex earned Omega (not in the badge database)",
                             "20:05:03  Rex earned Alpha Medal (Exploration, Atlas Park: 0 left in the zone)"}));
    EXPECT_EQ(watcher.CurrentCharacter(), "Rex");
    EXPECT_EQ(host.statuses.back(), Native(dirs.ChatLogDir + "/" + log) + " | Rex");
    EXPECT_EQ(StoredKeys(), "2026-12-17 Rex");
}

TEST_F(ChatLogWatcherTest, DayRolloverCarriesTheCharacterAndMovesTheStoredDate)
{
    ws.Write("logs/chatlog 2026-12-16.txt", CrLf({At("23:59:00", Welcome("Night Owl"))}));
    ChatLogWatcher watcher(dirs, settings, data, host);
    watcher.Start();
    EXPECT_EQ(StoredKeys(), "2026-12-16 Night Owl");

    // The game's last line of the old day has no line break yet when the new
    // day's file starts; the old file is finished, so it counts.
    Append("chatlog 2026-12-16.txt", At("23:59:59", Badge("Beta")));
    ws.Write("logs/chatlog 2026-12-17.txt", CrLf({At("00:00:01", Badge("Alpha"))}));
    watcher.TakeNewLines(true);

    EXPECT_EQ(List("Night Owl"), CrLf({"Alpha Medal", "Beta Medal"}));
    EXPECT_EQ(watcher.WatchedFile(), Native(dirs.ChatLogDir + "/chatlog 2026-12-17.txt"));
    EXPECT_EQ(StoredKeys(), "2026-12-17 Night Owl");
    EXPECT_EQ(host.badgeLines.back(),
              "00:00:01  Night Owl earned Alpha Medal (Exploration, Atlas Park: 1 left in the zone)");
}

// The game's login line ends in "!": the watcher's own lines name the
// character as the player knows it. Stopped after midnight (Ctrl+C or a
// kill: what it took is saved at every wake-up) and started again, the
// watcher goes on with the character carried into today's file.
TEST_F(ChatLogWatcherTest, ARestartAfterMidnightGoesOnWithTheCarriedCharacter)
{
    const std::string today = "chatlog 2026-12-17.txt";
    ws.Write("logs/chatlog 2026-12-16.txt", CrLf({At("23:50:00", Welcome("Carry!"))}));
    {
        ChatLogWatcher watcher(dirs, settings, data, host);
        watcher.Start();
        ws.Write("logs/" + today, CrLf({At("00:10:00", Badge("Alpha"))}));
        watcher.TakeNewLines(true);
    }
    EXPECT_EQ(host.lines[1], "23:50:00  Now playing Carry");
    EXPECT_EQ(host.badgeLines,
              (V{"00:10:00  Carry earned Alpha Medal (Exploration, Atlas Park: 2 left in the zone)"}));
    EXPECT_EQ(host.statuses.back(), Native(dirs.ChatLogDir + "/" + today) + " | Carry");

    ChatLogWatcher restarted(dirs, settings, data, host);
    restarted.Start();
    EXPECT_EQ(restarted.CurrentCharacter(), "Carry");
    Append(today, CrLf({At("00:20:00", Badge("Beta"))}));
    restarted.TakeNewLines(false);
    EXPECT_EQ(host.badgeLines.back(), "00:20:00  Carry earned Beta Medal (Exploration, Atlas Park: 1 left in the zone)");
    EXPECT_EQ(List("Carry"), CrLf({"Alpha Medal", "Beta Medal"}));
    EXPECT_EQ(StoredKeys(), "2026-12-17 Carry");
    EXPECT_EQ(settings.ReadStringSetting("starthero", "(none)"), "Carry");
}

// Settings from before the start character was stored: today's file then
// starts with no character, yet the known one is not forgotten.
TEST_F(ChatLogWatcherTest, NoCharacterNeverOverwritesTheStoredOne)
{
    settings.WriteSettings({{"lastyear", "2026"}, {"lastmonth", "12"}, {"lastday", "17"}, {"lasthero", "Carry"}});
    ws.Write("logs/chatlog 2026-12-17.txt", CrLf({At("00:10:00", Badge("Alpha"))}));
    ChatLogWatcher watcher(dirs, settings, data, host);
    watcher.Start();
    EXPECT_EQ(watcher.CurrentCharacter(), "");
    EXPECT_EQ(StoredKeys(), "2026-12-17 Carry");
}

TEST_F(ChatLogWatcherTest, OrphansAreKeptAndGivenToTheChosenCharacter)
{
    ws.Write("Out/Rex.txt", CrLf({"Gamma Medal"}));
    ws.Write("logs/chatlog 2026-12-17.txt", CrLf({At("19:00:00", Badge("Alpha")), At("19:00:01", Badge("Delta"))}));
    ChatLogWatcher watcher(dirs, settings, data, host);
    watcher.Start();
    Append("chatlog 2026-12-17.txt", CrLf({At("19:01:00", Welcome("Night Owl")), At("19:01:01", Badge("Beta"))}));
    watcher.TakeNewLines(false);
    EXPECT_EQ(host.badgeLines,
              (V{"19:00:00  Alpha Medal earned before any login: kept as an orphan (Exploration, Atlas Park)",
                 "19:00:01  Delta Medal earned before any login: kept as an orphan (Accolade)",
                 "19:01:01  Night Owl earned Beta Medal (Exploration, Atlas Park: 2 left in the zone)"}));
    EXPECT_EQ(List("Night Owl"), CrLf({"Beta Medal"}));

    ChoosingOwner chooser("Rex");
    watcher.GiveAwayOrphans(chooser);
    EXPECT_EQ(chooser.offered, (V{"Alpha Medal", "Delta Medal"}));
    EXPECT_EQ(List("Rex"), CrLf({"Alpha Medal", "Delta Medal", "Gamma Medal"}));
    EXPECT_EQ(host.lines.back(), "Adding orphaned badges to Rex");

    // Given once: a second offer has nothing to give.
    ChoosingOwner again("Rex");
    watcher.GiveAwayOrphans(again);
    EXPECT_TRUE(again.offered.empty());
}

TEST_F(ChatLogWatcherTest, CancelledOrphansAreReportedAndGoNowhere)
{
    ws.Write("logs/chatlog 2026-12-17.txt", CrLf({At("19:00:00", Badge("Alpha"))}));
    ChatLogWatcher watcher(dirs, settings, data, host);
    watcher.Start();
    ChoosingOwner chooser(std::nullopt);
    watcher.GiveAwayOrphans(chooser);
    EXPECT_EQ(host.lines.back(), "Canceled adding orphaned badges.");
    EXPECT_EQ(hl::test::SnapshotFiles(ws.Path("Out")).size(), 0u);
}

TEST_F(ChatLogWatcherTest, ShrunkOrReplacedFileIsReadAgainFromItsStart)
{
    const std::string log = "chatlog 2026-12-17.txt";
    ws.Write("logs/" + log, CrLf({At("18:00:00", Welcome("Night Owl")), At("18:00:01", Badge("Alpha"))}));
    ChatLogWatcher watcher(dirs, settings, data, host);
    watcher.Start();

    // Cut short and written again with a shorter text.
    ws.Write("logs/" + log, CrLf({At("18:10:00", Welcome("Rex"))}));
    watcher.TakeNewLines(false);
    EXPECT_EQ(watcher.CurrentCharacter(), "Rex");
    EXPECT_EQ(List("Rex"), "");

    // Replaced by a longer file that differs from its start on.
    ws.Write("logs/" + log, CrLf({At("18:20:00", Welcome("Night Owl")), At("18:20:01", Badge("Alpha")),
                                  At("18:20:02", Badge("Gamma")), At("18:20:03", Badge("Beta"))}));
    watcher.TakeNewLines(false);
    EXPECT_EQ(List("Night Owl"), CrLf({"Alpha Medal", "Beta Medal", "Gamma Medal"}));
    EXPECT_EQ(List("Rex"), "");
    // Alpha was already in the list: only the two new badges make lines.
    EXPECT_EQ(host.badgeLines.size(), 3u);
    EXPECT_EQ(std::count(host.lines.begin(), host.lines.end(),
                         "Reading " + Native(dirs.ChatLogDir + "/" + log) + " again from its start"),
              2);
}

TEST_F(ChatLogWatcherTest, DirectoryBrieflyMissing)
{
    const std::string log = "chatlog 2026-12-17.txt";
    ws.Write("logs/" + log, CrLf({At("17:00:00", Welcome("Night Owl"))}));
    ChatLogWatcher watcher(dirs, settings, data, host);
    watcher.Start();
    const std::string kept = ws.Read("logs/" + log);
    std::filesystem::remove_all(ws.Path("logs"));
    EXPECT_NO_THROW(watcher.TakeNewLines(true));
    EXPECT_NO_THROW(watcher.TakeNewLines(false));

    ws.MakeDirectory("logs");
    ws.Write("logs/" + log, kept + CrLf({At("17:05:00", Badge("Gamma"))}));
    watcher.TakeNewLines(true);
    EXPECT_EQ(List("Night Owl"), CrLf({"Gamma Medal"}));
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(ChatLogWatcherTest, NothingIsRewrittenBetweenBadges)
{
    const std::string log = "chatlog 2026-12-17.txt";
    ws.Write("logs/" + log, CrLf({At("16:00:00", Welcome("Night Owl")), At("16:00:01", Badge("Alpha"))}));
    ChatLogWatcher watcher(dirs, settings, data, host);
    watcher.Start();
    const auto listTime = std::filesystem::last_write_time(ws.Path("Out/Night Owl.txt"));
    const auto settingsTime = std::filesystem::last_write_time(ws.Path("honorledger.ini"));
    // Mark both files so that a rewrite would show even within one clock tick.
    std::filesystem::last_write_time(ws.Path("Out/Night Owl.txt"), listTime - std::chrono::hours(1));
    std::filesystem::last_write_time(ws.Path("honorledger.ini"), settingsTime - std::chrono::hours(1));

    Append(log, CrLf({At("16:01:00", "[Local] Night Owl: hello"), At("16:01:01", Badge("Alpha"))}));
    watcher.TakeNewLines(false);
    watcher.TakeNewLines(true);
    EXPECT_EQ(std::filesystem::last_write_time(ws.Path("Out/Night Owl.txt")), listTime - std::chrono::hours(1));
    EXPECT_EQ(std::filesystem::last_write_time(ws.Path("honorledger.ini")), settingsTime - std::chrono::hours(1));
}

// The watcher starts where the previous scan stopped: older new files are
// imported as a scan would, the newest is followed, and the stored keys then
// let a later scan import only the followed day again.
TEST_F(ChatLogWatcherTest, StartCatchesUpAsAScanWouldAndAScanAfterwardsAgrees)
{
    settings.WriteSettings({{"lastyear", "2026"}, {"lastmonth", "12"}, {"lastday", "14"}, {"lasthero", "Rex"}});
    ws.Write("logs/chatlog 2026-12-13.txt", CrLf({At("10:00:00", Welcome("Old")), At("10:00:01", Badge("Delta"))}));
    ws.Write("logs/chatlog 2026-12-15.txt", CrLf({At("10:00:00", Badge("Alpha"))}));
    ws.Write("logs/chatlog 2026-12-16.txt", CrLf({At("10:00:00", Badge("Beta")), At("11:00:00", Welcome("Night Owl")),
                                                   At("11:00:01", Badge("Gamma"))}));
    ChatLogWatcher watcher(dirs, settings, data, host);
    watcher.Start();
    EXPECT_EQ(List("Old"), "(none)");                   // before the stored date
    EXPECT_EQ(List("Rex"), CrLf({"Alpha Medal", "Beta Medal"}));   // carried into the 15th and 16th
    EXPECT_EQ(List("Night Owl"), CrLf({"Gamma Medal"}));
    EXPECT_EQ(StoredKeys(), "2026-12-16 Night Owl");
    EXPECT_EQ(host.lines.front(), "Read in " + Native(dirs.ChatLogDir + "/chatlog 2026-12-15.txt"));

    const auto before = hl::test::SnapshotFiles(ws.Path("Out"));
    LinesPane pane;
    class NoOffer : public OrphanOwnerChooser {
        std::optional<std::string> ChooseOrphanOwner(const V&, const std::string&) override { return std::nullopt; }
    } noOffer;
    ChatImport import(data, pane, noOffer, dirs);
    ChatLogScan scan(import, pane, settings, dirs);
    scan.ScanNewChatLogs();
    EXPECT_EQ(hl::test::SnapshotFiles(ws.Path("Out")), before);
    EXPECT_EQ(StoredKeys(), "2026-12-16 Night Owl");
    // Only the followed day is imported again.
    EXPECT_EQ(std::count_if(pane.Lines().begin(), pane.Lines().end(),
                            [](const std::string& l) { return l.rfind("Starting badges for", 0) == 0; }),
              1);
}

TEST_F(ChatLogWatcherTest, FilesWithoutADateAreNotFollowed)
{
    ws.Write("logs/chatlog.txt", CrLf({At("10:00:00", Welcome("Nobody"))}));
    ws.Write("logs/chatlog 2026-12-17.txt", CrLf({At("10:00:00", Welcome("Night Owl"))}));
    ws.Write("logs/chatlog-old.txt", CrLf({At("10:00:00", Welcome("Nobody"))}));
    ChatLogWatcher watcher(dirs, settings, data, host);
    watcher.Start();
    EXPECT_EQ(watcher.WatchedFile(), Native(dirs.ChatLogDir + "/chatlog 2026-12-17.txt"));
    EXPECT_EQ(List("Nobody"), "(none)");
}

TEST_F(ChatLogWatcherTest, ListThatCannotBeWrittenIsTriedAgainWithTheSameLines)
{
    const std::string log = "chatlog 2026-12-17.txt";
    ws.Write("logs/" + log, CrLf({At("15:00:00", Welcome("Night Owl"))}));
    ChatLogWatcher watcher(dirs, settings, data, host);
    watcher.Start();
    // The list's place is taken by a directory: no list can be written there.
    std::filesystem::remove(ws.Path("Out/Night Owl.txt"));
    ws.MakeDirectory("Out/Night Owl.txt");
    Append(log, CrLf({At("15:00:01", Badge("Alpha"))}));
    EXPECT_ANY_THROW(watcher.TakeNewLines(false));
    EXPECT_TRUE(host.badgeLines.empty());

    std::filesystem::remove(ws.Path("Out/Night Owl.txt"));
    watcher.TakeNewLines(false);
    EXPECT_EQ(List("Night Owl"), CrLf({"Alpha Medal"}));
    EXPECT_EQ(host.badgeLines.size(), 1u);
}

TEST(ChatLogTailTest, LongLinesArePassedOverAndLineBreaksOfEveryKindEndLines)
{
    hl::test::TestWorkspace ws;
    ws.Write("log.txt", "a\nb\rc\r\n" + std::string(ChatLogTail::LongLine + 10, 'x') + "\nd");
    ChatLogTail tail(ws.Path("log.txt"));
    ChatLogTail::Reading reading = tail.ReadAppended();
    EXPECT_EQ(reading.lines, (V{"a", "b", "c"}));
    EXPECT_FALSE(reading.restarted);
    EXPECT_EQ(tail.TakeHeldLine(), "d");
    std::filesystem::remove(ws.Path("log.txt"));
    EXPECT_TRUE(tail.ReadAppended().missing);
}

} // namespace
