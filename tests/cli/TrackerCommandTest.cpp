// honorledger-cli export and parse with the web tracker's exports: every
// list out and back in, a named character alone, a broken file and a name
// without a list refused on standard error with status 1.
#include "support/CliRunner.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace hl::test;
using V = std::vector<std::string>;

namespace {

// Runs the command line's export and parse in a scratch workspace that each test fills anew with a
// small badge database and two lists, then judges them by exit status, printed lines and the files
// left behind. Data goes from the lists in Out to an export file, and in the round trip from there
// into a second, empty directory. Other tests feed in hand-written JSON or targets that must be
// refused, and compare the state before and after.
class TrackerCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Beta and Gamma share one title and the key "beta", so the single list line "Beta /
        // Gamma" is exported as one badge and comes back as the Beta row alone.
        ws.WriteKeyedBadgeDatabase({{"Alpha", "Alpha Medal", "History", "alpha-medal", "", ""},
                                    {"Beta", "Beta / Gamma", "Defeat", "beta", "hero", ""},
                                    {"Gamma", "Beta / Gamma", "Defeat", "beta", "villain", ""}});
        // "Zeta" matches no row of the database, so Rex's three lines give two badges and one
        // entry without a key.
        ws.Write("Out/Rex.txt", CrLf({"Alpha Medal", "Beta / Gamma", "Zeta"}));
        ws.Write("Out/Dr Who.txt", CrLf({"Alpha Medal"}));
    }
    TestWorkspace ws;
};

} // namespace

TEST_F(TrackerCommandTest, ExportsEveryListAndParseBringsThemBack)
{
    CliResult r = RunCli({"--output-dir", "Out", "export", "all.json.gz"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The totals add up over both lists: 1 badge of Dr Who and 2 of Rex make 3, and Zeta is the
    // one entry left out.
    EXPECT_EQ(r.outLines(), (V{"Dr Who: 1 badge, 0 entries without a badge key", "Rex: no badge key for \"Zeta\"",
                              "Rex: 2 badges, 1 entry without a badge key",
                              "Exported 2 characters with 3 badges to \"all.json.gz\"; 1 entry without a badge key"}));
    // These two bytes open every gzip stream, so plain JSON under the .gz name would fail here.
    EXPECT_EQ(ws.Read("all.json.gz").substr(0, 2), "\x1f\x8b");

    // Starting from an empty directory makes each imported badge count as new.
    ws.MakeDirectory("Back");
    r = RunCli({"--output-dir", "Back", "parse", "all.json.gz"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.outLines(), (V{"Starting badges for Dr Who", "Alpha", "1 owned badge key in the file, 1 new to the list, 0 unknown",
                              "Starting badges for Rex", "Alpha", "Beta",
                              "2 owned badge keys in the file, 2 new to the list, 0 unknown"}));
    // Zeta is gone from Rex's list because it never entered the export.
    EXPECT_EQ(SnapshotFiles(ws.Path("Back")), (std::map<std::string, std::string>{
                                                  {"Dr Who.txt", CrLf({"Alpha Medal"})},
                                                  {"Rex.txt", CrLf({"Alpha Medal", "Beta / Gamma"})}}));
}

TEST_F(TrackerCommandTest, ANamedCharacterAloneAndRefusalsOnStandardError)
{
    // The name is given in lower case, yet the payload must spell it "Rex" as the list file does.
    CliResult r = RunCli({"--output-dir", "Out", "export", "rex.json", "rex"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(ws.Read("rex.json").find("\"payload\":[{\"name\":\"Rex\","), std::string::npos);
    EXPECT_EQ(ws.Read("rex.json").find("Dr Who"), std::string::npos);

    r = RunCli({"--output-dir", "Out", "export", "none.json", "Nobody"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "No badge list of a character \"Nobody\" in the output directory\n");
    EXPECT_FALSE(ws.Exists("none.json"));

    // The format is the expected one and only the type differs, so the refusal has to come from
    // the type check.
    ws.Write("bad.json", R"({"format": "badger-export", "type": "account", "payload": []})");
    const auto before = SnapshotFiles(ws.Path("Out"));
    r = RunCli({"--output-dir", "Out", "parse", "bad.json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\"bad.json\" is not a character export of Badger: its type is \"account\", not \"character\".\n");
    EXPECT_EQ(SnapshotFiles(ws.Path("Out")), before);
}

#ifndef _WIN32
TEST_F(TrackerCommandTest, AnExportOntoWhatIsNoRegularFileChangesNothing)
{
    ws.MakeDirectory("folder.json");
    // Nothing reads this pipe, so an ordinary blocking open for writing would hang instead of
    // failing.
    ASSERT_EQ(::mkfifo(ws.Path("pipe.json").c_str(), 0600), 0);
    std::vector<std::string> targets = {"folder.json", "pipe.json"};
    if (::geteuid() == 0)
        targets.push_back("/dev/full");
    for (const auto& target : targets) {
        SCOPED_TRACE(target);
        // The absolute device path is used as it is, the others inside the workspace. An equal
        // type afterwards shows that no regular file took the target's place.
        const auto before = std::filesystem::status(target == "/dev/full" ? target : ws.Path(target)).type();
        const CliResult r = RunCli({"--output-dir", "Out", "export", target});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Unable to create file \"" + target + "\": it is no regular file\n");
        EXPECT_EQ(std::filesystem::status(target == "/dev/full" ? target : ws.Path(target)).type(), before);
    }
}

TEST_F(TrackerCommandTest, ALongImportShowsItsProgressOnATerminal)
{
    std::string payload;
    // The names run from "Alt 0" to "Alt 49", with a comma before each entry but the first, as
    // JSON allows no trailing one.
    for (int i = 0; i < 50; ++i)
        payload += std::string(i ? ", " : "") + "{\"name\": \"Alt " + std::to_string(i)
                   + "\", \"badges\": {\"alpha-medal\": {\"owned\": true}}}";
    ws.Write("many.json", "{\"format\": \"badger-export\", \"type\": \"character\", \"payload\": [" + payload + "]}");
    const CliResult r = RunCliWithTerminalStderr({"--output-dir", "Out", "parse", "many.json"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Importing: 50/50 characters"), std::string::npos) << r.err;
    const auto lines = r.outLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Starting badges for Alt "); }), 50);
}
#endif
