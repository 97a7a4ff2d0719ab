// The chat log watcher, driven wake-up by wake-up while the test writes the
// chat log as the game does: lines in pieces, a new day's file, badges before
// the first login, a login switch, a file cut short and written again, the
// directory gone for a while; and the catch-up with what the previous scan
// left, the stored scan keys, the lines shown and the orphans given away.
#include "badgedb/BadgeDatabase.h"
#include "import/ChatImport.h"
#include "import/ChatLogScan.h"
#include "watch/ChatLogTail.h"
#include "watch/ChatLogWatcher.h"
#include "host/Directories.h"
#include "host/LinesPane.h"
#include "host/OrphanOwnerChooser.h"
#include "host/WatchHost.h"
#include "settings/SettingsStore.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/resource.h>
#endif

#include <algorithm>
#include <functional>
#include <memory>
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
    void WatchErrorCleared(const std::string& message, const std::string& line) override
    {
        EXPECT_NE(std::find(errors.begin(), errors.end(), message), errors.end()) << message;
        cleared.push_back(line);
    }

    V lines, badgeLines, statuses, errors, cleared;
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

    Append("chatlog 2026-12-16.txt", CrLf({At("23:59:59", Badge("Beta"))}));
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

    // Said once, however often it is looked at; the file is no longer named.
    const std::string dir = "\"" + dirs.ChatLogDir + "\"";
    EXPECT_EQ(host.errors, (V{"The chat log directory " + dir + " is missing"}));
    EXPECT_EQ(host.statuses.back(), " | Night Owl");

    ws.MakeDirectory("logs");
    ws.Write("logs/" + log, kept + CrLf({At("17:05:00", Badge("Gamma"))}));
    watcher.TakeNewLines(true);
    EXPECT_EQ(List("Night Owl"), CrLf({"Gamma Medal"}));
    EXPECT_EQ(host.cleared, (V{"The chat log directory " + dir + " is back"}));
    EXPECT_EQ(host.statuses.back(), Native(dirs.ChatLogDir + "/" + log) + " | Night Owl");
    EXPECT_EQ(std::count(host.lines.begin(), host.lines.end(), "Watching " + Native(dirs.ChatLogDir + "/" + log)), 1);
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

TEST_F(ChatLogWatcherTest, ListThatCannotBeWrittenHoldsItsBadgesUntilItCan)
{
    const std::string log = "chatlog 2026-12-17.txt";
    ws.Write("logs/" + log, CrLf({At("15:00:00", Welcome("Night Owl"))}));
    ChatLogWatcher watcher(dirs, settings, data, host);
    watcher.Start();
    // The list's place is taken by a directory: no list can be written there.
    std::filesystem::remove(ws.Path("Out/Night Owl.txt"));
    ws.MakeDirectory("Out/Night Owl.txt");
    Append(log, CrLf({At("15:00:01", Badge("Alpha"))}));
    EXPECT_NO_THROW(watcher.TakeNewLines(false));
    Append(log, CrLf({At("15:00:02", Badge("Beta"))}));
    watcher.TakeNewLines(false);
    watcher.TakeNewLines(true);   // a look without new lines tries again too
    const std::string path = "\"" + Native(dirs.OutputDir + "/Night Owl.txt") + "\"";
    EXPECT_EQ(host.errors, (V{"Unable to create file " + path + ": its new badges are kept and tried again"}));
    EXPECT_EQ(host.badgeLines.size(), 2u);

    // Fixed by the player: the held badges go in at the next look.
    std::filesystem::remove(ws.Path("Out/Night Owl.txt"));
    ws.Write("Out/Night Owl.txt", CrLf({"Zeta"}));
    watcher.TakeNewLines(true);
    EXPECT_EQ(List("Night Owl"), CrLf({"Alpha Medal", "Beta Medal", "Zeta"}));
    EXPECT_EQ(host.cleared, (V{"The kept badges are saved to " + path}));
    EXPECT_EQ(host.badgeLines.size(), 2u);
}

// Faults met while the game is played, each a script of the same shape: the
// watcher starts, the game writes, the watcher is dropped as by a kill (its
// memory lost, nothing said), a new one starts, the game writes on; then the
// lists and the stored keys tell whether anything was lost, blocked or taken
// half.
struct FaultScript {
    std::string name;
    std::function<void(class WatcherScriptTest&)> beforeKill, afterRestart;
    std::vector<std::pair<std::string, std::string>> lists;   // character, list ("(none)": no file)
    std::string keys;
    std::optional<size_t> problemsSaid;   // problems told, over both watchers (none: not checked)
};

class WatcherScriptTest : public ChatLogWatcherTest, public ::testing::WithParamInterface<FaultScript> {
public:
    using ChatLogWatcherTest::List;
    using ChatLogWatcherTest::ws;

    // The game appends to a chat log; the watcher wakes up.
    void Play(const std::string& day, const std::string& bytes)
    {
        Append("chatlog 2026-12-" + day + ".txt", bytes);
        watcher->TakeNewLines(true);
    }
    void Wake() { watcher->TakeNewLines(true); }
    void SetWritable(const std::string& list, bool writable) const
    {
        std::filesystem::permissions(ws.Path("Out/" + list),
                                     std::filesystem::perms::owner_write | std::filesystem::perms::group_write
                                         | std::filesystem::perms::others_write,
                                     writable ? std::filesystem::perm_options::add
                                              : std::filesystem::perm_options::remove);
    }
    void Restart()
    {
        watcher.reset();
        watcher = std::make_unique<ChatLogWatcher>(dirs, settings, data, host);
        watcher->Start();
    }

    std::unique_ptr<ChatLogWatcher> watcher;
};

// Local chat that fills the file's first bytes.
std::string Chatter(size_t bytes)
{
    std::string text;
    while (text.size() < bytes)
        text += CrLf({At("09:00:00", "[Local] Night Owl: the same old words, again and again")});
    return text;
}

TEST_P(WatcherScriptTest, HoldsAcrossAKill)
{
    const FaultScript& script = GetParam();
    ws.Write("logs/chatlog 2026-12-16.txt", "");
    watcher = std::make_unique<ChatLogWatcher>(dirs, settings, data, host);
    watcher->Start();
    script.beforeKill(*this);
    Restart();
    script.afterRestart(*this);
    for (const auto& [character, list] : script.lists)
        EXPECT_EQ(List(character), list) << character;
    EXPECT_EQ(StoredKeys(), script.keys);
    if (script.problemsSaid) {
        EXPECT_EQ(host.errors.size(), *script.problemsSaid) << ::testing::PrintToString(host.errors);
    }
}

const std::vector<FaultScript> FaultScripts = {
    {"ReadOnlyListBlocksNoOther",
     [](WatcherScriptTest& t) {
         t.ws.Write("Out/Bob.txt", CrLf({"Zeta"}));
         t.SetWritable("Bob.txt", false);
         t.Play("16", CrLf({At("10:00:00", Welcome("Bob")), At("10:00:01", Badge("Alpha"))}));
         t.Play("16", CrLf({At("10:01:00", Welcome("Carol")), At("10:01:01", Badge("Beta"))}));
         EXPECT_EQ(t.List("Carol"), CrLf({"Beta Medal"}));
         t.Play("16", CrLf({At("10:02:00", Welcome("Bob")), At("10:02:01", Badge("Gamma"))}));
         EXPECT_EQ(t.List("Bob"), CrLf({"Zeta"}));
     },
     [](WatcherScriptTest& t) {
         t.Play("16", CrLf({At("10:03:00", Welcome("Carol")), At("10:03:01", Badge("Delta"))}));
         t.SetWritable("Bob.txt", true);   // the player mends it
         t.Wake();
     },
     {{"Bob", CrLf({"Alpha Medal", "Gamma Medal", "Zeta"})}, {"Carol", CrLf({"Beta Medal", "Delta Medal"})}},
     "2026-12-16 Carol",
     2},   // once by each watcher
    {"NulInALoginNameBlocksNoOther",
     [](WatcherScriptTest& t) {
         t.Play("16", CrLf({At("10:00:00", Welcome(std::string("Bo\0b", 4))), At("10:00:01", Badge("Alpha"))}));
         t.Play("16", CrLf({At("10:01:00", Welcome("Carol")), At("10:01:01", Badge("Beta"))}));
         EXPECT_EQ(t.List("Carol"), CrLf({"Beta Medal"}));
     },
     [](WatcherScriptTest& t) { t.Play("16", CrLf({At("10:03:00", Badge("Delta"))})); },
     {{"Carol", CrLf({"Beta Medal", "Delta Medal"})}},
     "2026-12-16 Carol",
     std::nullopt},
    {"HalfLoginAtTheEndOfADayIsNeverTaken",
     [](WatcherScriptTest& t) {
         t.Play("16", CrLf({At("23:50:00", Welcome("Night Owl"))}) + At("23:59:59", Welcome("Sa")));
     },
     [](WatcherScriptTest& t) {
         t.ws.Write("logs/chatlog 2026-12-17.txt", CrLf({At("00:00:01", Badge("Alpha"))}));
         t.Wake();
         t.Play("16", "m\r\n");   // too late: the day is over
         t.Play("17", CrLf({At("00:00:02", Badge("Beta"))}));
     },
     {{"Night Owl", CrLf({"Alpha Medal", "Beta Medal"})}, {"Sa", "(none)"}, {"Sam", "(none)"}},
     "2026-12-17 Night Owl",
     0},
    {"HalfBadgeAtTheEndOfADayIsNeverTaken",
     [](WatcherScriptTest& t) {
         t.Play("16", CrLf({At("23:50:00", Welcome("Night Owl"))})
                          + At("23:59:59", "Congratulations! You earned the Lobbyist ba"));
     },
     [](WatcherScriptTest& t) {
         t.ws.Write("logs/chatlog 2026-12-17.txt", CrLf({At("00:00:01", Badge("Alpha"))}));
         t.Wake();
     },
     {{"Night Owl", CrLf({"Alpha Medal"})}},
     "2026-12-17 Night Owl",
     0},
    {"LongerLogMovedOverWithTheSameStartIsReadFromItsStart",
     [](WatcherScriptTest& t) {
         t.Play("16", Chatter(ChatLogTail::IdentityBytes) + CrLf({At("10:00:00", Welcome("Night Owl")),
                                                                  At("10:00:01", Badge("Alpha"))}));
         t.ws.Write("moved.txt", Chatter(ChatLogTail::IdentityBytes)
                                     + CrLf({At("11:00:00", Welcome("Rex")), At("11:00:01", Badge("Gamma"))})
                                     + Chatter(4 * ChatLogTail::IdentityBytes));
         std::filesystem::rename(t.ws.Path("moved.txt"), t.ws.Path("logs/chatlog 2026-12-16.txt"));
         t.Wake();
         EXPECT_EQ(t.List("Rex"), CrLf({"Gamma Medal"}));
     },
     [](WatcherScriptTest& t) { t.Play("16", CrLf({At("11:01:00", Badge("Beta"))})); },
     {{"Night Owl", CrLf({"Alpha Medal"})}, {"Rex", CrLf({"Beta Medal", "Gamma Medal"})}},
     "2026-12-16 Rex",
     0},
};

INSTANTIATE_TEST_SUITE_P(Faults, WatcherScriptTest, ::testing::ValuesIn(FaultScripts),
                         [](const auto& info) { return info.param.name; });

#ifdef __linux__
// A crash can leave a run of zero bytes of any length in a chat log: it is
// read in blocks, in little memory, and the badge after it still counts.
TEST_F(ChatLogWatcherTest, AHugeAppendIsReadInLittleMemory)
{
    const std::string log = "chatlog 2026-12-17.txt";
    ws.Write("logs/" + log, CrLf({At("08:00:00", Welcome("Night Owl"))}));
    ChatLogWatcher watcher(dirs, settings, data, host);
    watcher.Start();
    // A file with a hole reads as zeros and takes no room on the disk.
    constexpr std::uintmax_t Zeros = 256ull * 1024 * 1024;
    std::filesystem::resize_file(ws.Path("logs/" + log), std::filesystem::file_size(ws.Path("logs/" + log)) + Zeros);
    Append(log, "\r\n" + CrLf({At("08:10:00", Badge("Alpha"))}));
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    watcher.TakeNewLines(false);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(List("Night Owl"), CrLf({"Alpha Medal"}));
#ifndef HONORLEDGER_SANITIZED
    // ru_maxrss is in kilobytes: the peak grew by far less than what was
    // appended. (AddressSanitizer keeps freed blocks aside for a while, so the
    // peak says nothing about the program there.)
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024);
#endif
}
#endif

TEST(ChatLogTailTest, LongLinesArePassedOverAndLineBreaksOfEveryKindEndLines)
{
    hl::test::TestWorkspace ws;
    ws.Write("log.txt", "a\nb\rc\r\n" + std::string(ChatLogTail::LongLine + 10, 'x') + "\nd");
    ChatLogTail tail(ws.Path("log.txt"));
    ChatLogTail::Reading reading = tail.ReadAppended();
    EXPECT_EQ(reading.lines, (V{"a", "b", "c"}));
    EXPECT_FALSE(reading.restarted);
    {
        std::ofstream out(ws.Path("log.txt"), std::ios::binary | std::ios::app);
        out << "\r";
    }
    EXPECT_EQ(tail.ReadAppended().lines, (V{"d"}));
    std::filesystem::remove(ws.Path("log.txt"));
    EXPECT_TRUE(tail.ReadAppended().missing);
}

} // namespace
