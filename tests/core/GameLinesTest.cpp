// Lines in the forms the game writes them, each through the three ways a log
// is read: Parse Chatfile (the file the player chose, read whole), the new
// chat log scan and the watcher. Logins ending in "!", the villain login,
// channel messages that end like title lines, titles the filter rejects, the
// cleared title, a last line the game has not finished writing, and the NUL
// bytes a crash leaves before the next session's lines.
#include "badgedb/BadgeDatabase.h"
#include "import/ChatImport.h"
#include "import/ChatLogScan.h"
#include "host/Directories.h"
#include "host/LinesPane.h"
#include "host/OrphanOwnerChooser.h"
#include "host/WatchHost.h"
#include "settings/SettingsStore.h"
#include "support/TestWorkspace.h"
#include "watch/ChatLogWatcher.h"

#include <gtest/gtest.h>

using namespace hl;
using Lists = std::map<std::string, std::string>;

namespace {

class NoOwner : public OrphanOwnerChooser {
public:
    std::optional<std::string> ChooseOrphanOwner(const std::vector<std::string>&, const std::string&) override
    {
        return std::nullopt;
    }
};

class QuietWatchHost : public WatchHost {
public:
    void WatchLine(const std::string&, WatchLineKind) override {}
    void WatchStatus(const std::string&, const std::string&) override {}
    void WatchError(const std::string& message) override { ADD_FAILURE() << message; }
    void WatchErrorCleared(const std::string&, const std::string&) override {}
};

std::string At(const std::string& text) { return "2026-01-10 20:38:50 " + text; }
std::string Line(const std::string& text) { return At(text) + "\r\n"; }

const std::string Pikkie = Line("Welcome to City of Heroes, Pikkie!");
const std::string Nuls(4096, '\0');

enum class Way { Parse, Scan, Watch };

struct GameLinesCase {
    const char* what;
    std::vector<std::string> logs;   // the chat logs of 10 January on, in order
    Lists parsed;                    // the lists after a parse of each log in turn
    std::optional<Lists> scanned;    // after a scan and after the watcher's first look (else: as parsed)
};

// The badge lists of the output directory, by file name.
Lists ListsIn(const std::string& dir)
{
    Lists lists;
    for (const auto& [name, bytes] : hl::test::SnapshotFiles(dir))
        lists[name] = bytes;
    return lists;
}

Lists ListsAfter(const GameLinesCase& c, Way way)
{
    hl::test::TestWorkspace ws;
    ws.WriteBadgeDatabase({{"Isolator", "Isolator", "Accolade", "", ""}, {"Lobbyist", "Lobbyist", "History", "", ""}});
    ws.MakeDirectory("logs");
    ws.MakeDirectory("Out");
    std::vector<std::string> paths;
    for (size_t i = 0; i < c.logs.size(); ++i) {
        const std::string name = "logs/chatlog 2026-01-" + std::to_string(10 + i) + ".txt";
        ws.Write(name, c.logs[i]);
        paths.push_back(ws.Path(name));
    }
    Directories dirs{ws.Path("logs"), ws.Path("Out")};
    SettingsStore settings;
    BadgeDatabase data;
    LinesPane pane;
    NoOwner noOwner;
    ChatImport import(data, pane, noOwner, dirs);
    switch (way) {
    case Way::Parse:
        for (const auto& path : paths)
            import.ParseChatFile(path);
        break;
    case Way::Scan:
        ChatLogScan(import, pane, settings, dirs).ScanNewChatLogs();
        break;
    case Way::Watch: {
        QuietWatchHost host;
        ChatLogWatcher watcher(dirs, settings, data, host);
        watcher.Start();
        watcher.TakeNewLines(true);
        break;
    }
    }
    return ListsIn(ws.Path("Out"));
}

} // namespace

TEST(GameLines, EachFormThroughParseScanAndWatch)
{
    const std::vector<GameLinesCase> cases = {
        {"a badge and a title after a login ending in !",
         {Pikkie + Line("Congratulations! You earned the Isolator badge.")
          + Line("Lobbyist has been selected as new title.")},
         {{"Pikkie.txt", "Isolator\r\nLobbyist\r\n"}},
         std::nullopt},
        {"the villain login",
         {Pikkie + Line("Now entering the Rogue Isles, Vex!") + Line("Congratulations! You earned the Lobbyist badge.")},
         {{"Pikkie.txt", ""}, {"Vex.txt", "Lobbyist\r\n"}},
         std::nullopt},
        {"channel messages that end like title or badge lines",
         {Pikkie + Line("[Local] Joker: Isolator has been selected as new title.")
          + Line("[Torchbearer Badges]Zed: Lobbyist has been selected as new title.")
          + Line("[Local] Joker: Congratulations! You earned the Isolator badge.")},
         {{"Pikkie.txt", ""}},
         std::nullopt},
        {"titles the filter rejects and the cleared title",
         {Pikkie + Line(". has been selected as new title.") + Line("Reject Isolator has been selected as new title.")
          + Line("Your badge title has been cleared")},
         {{"Pikkie.txt", ""}},
         std::nullopt},
        {"a half-written badge line at the end of the last log",
         {Pikkie + At("Congratulations! You earned the Isolator badg")},
         {{"Pikkie.txt", "Isolat\r\n"}},
         Lists{{"Pikkie.txt", ""}}},
        {"a half-written login at the end of the last log",
         {Pikkie + At("Welcome to City of Heroes, Pik")},
         {{"Pik.txt", ""}, {"Pikkie.txt", ""}},
         Lists{{"Pikkie.txt", ""}}},
        {"a last line without its line break in a log the game has left",
         {Pikkie + At("Congratulations! You earned the Isolator badge."), Pikkie},
         {{"Pikkie.txt", "Isolator\r\n"}},
         std::nullopt},
        {"a crash: NULs after a half login, then the next session's login and title",
         {At("Welcome to City of Heroes, Bob") + Nuls + Line("Welcome to City of Heroes, Carol")
          + Line("Isolator has been selected as new title.")},
         {{"Bob.txt", ""}, {"Carol.txt", "Isolator\r\n"}},
         std::nullopt},
        {"a crash: a complete line, NULs, then the next session's login and badge",
         {Pikkie + Nuls + Line("Welcome to City of Heroes, Bob") + Line("Congratulations! You earned the Lobbyist badge.")},
         {{"Bob.txt", "Lobbyist\r\n"}, {"Pikkie.txt", ""}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ListsAfter(c, Way::Parse), c.parsed);
        const Lists& scanned = c.scanned ? *c.scanned : c.parsed;
        EXPECT_EQ(ListsAfter(c, Way::Scan), scanned);
        EXPECT_EQ(ListsAfter(c, Way::Watch), scanned);
    }
}
