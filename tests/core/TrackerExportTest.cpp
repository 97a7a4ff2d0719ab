// Badge lists going out to the web tracker: the export's envelope and each
// character field by field, plain and gzipped, the characters chosen by
// name; and the round trip: an export imported into an empty output
// directory gives back the lists (the entries that have a key).
#include "badgedb/BadgeDatabase.h"
#include "host/Directories.h"
#include "host/EngineError.h"
#include "host/LinesPane.h"
#include "savedbuild/BuildFileImport.h"
#include "support/TestWorkspace.h"
#include "text/FileSystem.h"
#include "tracker/Gzip.h"
#include "tracker/TrackerExport.h"
#include "tracker/TrackerImport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <regex>
#include <set>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace hl;
using hl::test::CrLf;
using Json = nlohmann::json;
using V = std::vector<std::string>;

namespace {

// The whole list entry of a badge, with its names joined by " / ". This is the form in which an
// output list holds the badge, so the tests compare files with these constants byte for byte. The
// second column of the rows in SetUp has to carry the same text.
const std::string Protector = "Protector of Innocents / Soldier / Praetorian Professional";
const std::string Defender = "Defender of Truth / Wiseguy / Wisegal / Rift Traveler";

// Each test starts from a fresh workspace holding one small database and three lists, two in the
// output directory and one in a folder below it. The exporters and importers are built anew for
// each call on the shared data, pane and dirs, so a change to dirs.OutputDir counts from the next
// call on. As ws is declared first, it is destroyed last, after the objects that work on its
// files.
class TrackerExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Several rows may share one key: the three names of Protector all lead to
        // "protector-of-innocents". That is why a list with both the full entry and "Soldier"
        // gives one badge in the export, not two.
        ws.WriteKeyedBadgeDatabase({
            {"Protector of Innocents", Protector, "Achievement", "protector-of-innocents", "hero", ""},
            {"Soldier", Protector, "Achievement", "protector-of-innocents", "villain", ""},
            {"Praetorian Professional", Protector, "Achievement", "protector-of-innocents", "praetorian", ""},
            {"Defender of Truth", Defender, "Accolade", "defender-of-truth", "hero", ""},
            {"Wiseguy", Defender, "Accolade", "defender-of-truth", "villain", "M"},
            {"Tough", "Tough", "Defeat", "tough", "", ""},
        });
        ws.MakeDirectory("Out/Alts");
        // An entry in another letter case and a badge's own name map to
        // their keys; an unknown entry and a blank line do not.
        ws.Write("Out/Night Owl.txt", CrLf({Defender, "Protector of Innocents / soldier / Praetorian Professional",
                                            "Soldier", "Zeta Medal", "  ", "tough"}));
        ws.Write("Out/Alts/Mr ONeil.txt", CrLf({"Tough"}));
        // An empty list is still a character: it goes out with an empty "badges" object and counts
        // among the three characters.
        ws.Write("Out/Empty.txt", "");
        dirs.OutputDir = ws.Path("Out");
    }

    Json Exported(const std::string& file)
    {
        // The file's name alone decides whether it is unpacked, so a gzipped export under a plain
        // name would fail in the JSON parser. The check is an EXPECT because the ASSERT macros
        // return without a value and cannot stand in a function that returns one.
        std::string bytes = ws.Read(file);
        if (file.ends_with(".gz")) {
            EXPECT_TRUE(StartsWithGzipMagic(bytes));
            bytes = Gunzip(bytes);
        }
        return Json::parse(bytes);
    }

    test::TestWorkspace ws;
    Directories dirs;
    BadgeDatabase data;
    LinesPane pane;
};

} // namespace

TEST_F(TrackerExportTest, TheEnvelopeAndEachCharacterAreAsTheTrackerReadsThem)
{
    for (const std::string file : {"export.json", "Badger Characters Export.json.gz"}) {
        SCOPED_TRACE(file);
        const auto before = std::chrono::system_clock::now();
        const auto result = TrackerExport(data, pane, dirs).ExportFile(ws.Path(file), {});
        // The counts follow from the three lists. Empty has 0 badges and Mr ONeil 1. Night Owl has
        // five entries that are not blank: "Zeta Medal" has no key, and of the other four two
        // share the Protector key, which leaves 3. That makes 0 + 3 + 1 = 4 badges and 1 entry
        // without a key; the blank line counts as neither.
        EXPECT_EQ(result.characters, 3u);
        EXPECT_EQ(result.badges, 4u);
        EXPECT_EQ(result.withoutKey, 1u);
        EXPECT_FALSE(data.Connected());

        const Json doc = Exported(file);
        ASSERT_TRUE(doc.is_object());
        const V fields = {"format", "version", "createdAt", "type", "payload"};
        V keys;
        for (const auto& [key, value] : doc.items())
            keys.push_back(key);
        // Compared as sets, since nlohmann's object hands out its keys sorted and their order says
        // nothing about the file. The comparison fails on a field too many as well as on a missing
        // one.
        EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), std::set<std::string>(fields.begin(), fields.end()));
        EXPECT_EQ(doc["format"], "badger-export");
        // The type needs a check of its own, because nlohmann compares numbers by value and 1.0
        // would also equal 1.
        EXPECT_TRUE(doc["version"].is_number_integer());
        EXPECT_EQ(doc["version"], 1);
        EXPECT_EQ(doc["type"], "character");
        const std::string createdAt = doc["createdAt"];
        ASSERT_TRUE(std::regex_match(createdAt, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)"))) << createdAt;
        using namespace std::chrono;
        // The pieces are cut out at fixed places, which works only because the ASSERT on the
        // pattern came first. In "2026-08-21T09:15:02.123Z" the day is at 8, the hour at 11 and
        // the milliseconds at 20. The type is written std::chrono::day in full since the variable
        // being declared, also named day, already hides it in its own initializer.
        const year_month_day day{year(std::stoi(createdAt.substr(0, 4))), month(std::stoi(createdAt.substr(5, 2))),
                                 std::chrono::day(std::stoi(createdAt.substr(8, 2)))};
        const auto stamped = sys_days(day) + hours(std::stoi(createdAt.substr(11, 2)))
                             + minutes(std::stoi(createdAt.substr(14, 2))) + seconds(std::stoi(createdAt.substr(17, 2)))
                             + milliseconds(std::stoi(createdAt.substr(20, 3)));
        // The stamp holds whole milliseconds, so the earlier time is rounded down to match. An
        // export begun at 2.1237 s and stamped 2.123 would otherwise seem to lie before its own
        // start.
        EXPECT_LE(std::chrono::floor<std::chrono::milliseconds>(before), stamped);
        EXPECT_LE(stamped, std::chrono::system_clock::now());

        const Json& payload = doc["payload"];
        ASSERT_TRUE(payload.is_array());
        // A fatal check, so that a payload of the wrong size ends the test before the contents are
        // compared. The expected order below has the lists of the output directory itself first,
        // by name, and then the one from the Alts folder.
        ASSERT_EQ(payload.size(), 3u);
        const Json expected = Json::parse(R"([
            {"name": "Empty", "badges": {}},
            {"name": "Night Owl", "badges": {"defender-of-truth": {"owned": true},
                                             "protector-of-innocents": {"owned": true}, "tough": {"owned": true}}},
            {"name": "Mr ONeil", "badges": {"tough": {"owned": true}}}])");
        EXPECT_EQ(payload, expected);
        for (const auto& character : payload)
            EXPECT_FALSE(character.contains("key"));

        // The pane is shared by both rounds of the loop, yet these five lines are all it holds
        // after each. An export therefore replaces what the pane showed. The texts also fix the
        // singular forms: "1 badge" and "1 entry", but "0 entries".
        EXPECT_EQ(pane.Lines(), (V{"Empty: 0 badges, 0 entries without a badge key",
                                   "Night Owl: no badge key for \"Zeta Medal\"",
                                   "Night Owl: 3 badges, 1 entry without a badge key",
                                   "Mr ONeil: 1 badge, 0 entries without a badge key",
                                   "Exported 3 characters with 4 badges to \"" + ws.Path(file)
                                       + "\"; 1 entry without a badge key"}));
    }
}

TEST_F(TrackerExportTest, NamedCharactersAloneGoAndANameWithoutAListWritesNothing)
{
    // Names are matched without regard to letter case, and one given twice goes out once. The
    // characters come in the order of the lists, not in that of the request: "mr oneil" is asked
    // for first but stands second in the payload.
    TrackerExport(data, pane, dirs).ExportFile(ws.Path("two.json"), {"mr oneil", "Night Owl", "Night Owl"});
    const Json payload = Exported("two.json")["payload"];
    ASSERT_EQ(payload.size(), 2u);
    EXPECT_EQ(payload[0]["name"], "Night Owl");
    EXPECT_EQ(payload[1]["name"], "Mr ONeil");

    // One unknown name fails the whole export, although "Night Owl" alone would do. The names have
    // to be settled before the target is created, or the check on none.json below would find a
    // file.
    EXPECT_THROW(TrackerExport(data, pane, dirs).ExportFile(ws.Path("none.json"), {"Night Owl", "Nobody"}),
                 EngineError);
    EXPECT_FALSE(ws.Exists("none.json"));

    // By the list files, as the Characters window's rows give them.
    const std::string alt = ws.Path("Out") + test::Native("/Alts/Mr ONeil.txt");
    TrackerExport(data, pane, dirs).ExportListFiles(ws.Path("alt.json"), {alt});
    EXPECT_EQ(Exported("alt.json")["payload"], Json::parse(R"([{"name": "Mr ONeil", "badges": {"tough": {"owned": true}}}])"));
    // The same rule for list paths: the first path is good, the second ends in ".txtx" and names
    // no list, so nothing is written.
    EXPECT_THROW(TrackerExport(data, pane, dirs).ExportListFiles(ws.Path("none.json"), {alt, alt + "x"}), EngineError);
    EXPECT_FALSE(ws.Exists("none.json"));

    // An empty choice of names means all characters, but an output directory that does not exist
    // is an error and not an export of nobody.
    dirs.OutputDir = ws.Path("Nowhere");
    EXPECT_THROW(TrackerExport(data, pane, dirs).ExportFile(ws.Path("none.json"), {}), EngineError);
    EXPECT_FALSE(ws.Exists("none.json"));
}

TEST_F(TrackerExportTest, AnExportImportedIntoAnEmptyDirectoryGivesTheListsBack)
{
    ws.Write("Out/Lady Grey.txt", CrLf({Defender, "Tough"}));
    for (const std::string file : {"round.json", "round.json.gz"}) {
        SCOPED_TRACE(file);
        TrackerExport(data, pane, dirs).ExportFile(ws.Path(file), {});
        // The second round must start from an empty directory too; an import only adds to lists,
        // so files left from the first round would hide a gzipped export that lost something.
        std::filesystem::remove_all(ws.Path("Back"));
        ws.MakeDirectory("Back");
        Directories back{"", ws.Path("Back")};
        TrackerImport(data, pane, back).ImportFile(ws.Path(file));
        // The lists come back in the database's spelling, not byte for byte. Night Owl's "tough"
        // returns as "Tough", its two Protector entries as one, and "Zeta Medal" and the blank
        // line are gone since no key carried them. Mr ONeil's list stood in Alts but returns at
        // the top, as the export holds no folder.
        EXPECT_EQ(test::SnapshotFiles(ws.Path("Back")),
                  (std::map<std::string, std::string>{{"Empty.txt", ""},
                                                      {"Lady Grey.txt", CrLf({Defender, "Tough"})},
                                                      {"Mr ONeil.txt", CrLf({"Tough"})},
                                                      {"Night Owl.txt", CrLf({Defender, Protector, "Tough"})}}));
    }
}

TEST_F(TrackerExportTest, TheJournalGivesThePrintedNameTheArchetypeAndTheTrackersOriginOnly)
{
    // A build save file tells the journal the character's printed name,
    // archetype and origin; the game's origins are none of the tracker's.
    std::filesystem::remove(ws.Path("Out/Alts/Mr ONeil.txt"));
    // The build file names badges by the game's own ids, so the id table has to be there before
    // the import for "Tough1" to be found as "Tough".
    ws.WriteGameIds({{"Tough1", "Tough"}});
    ws.Write("build.txt", CrLf({"Mr. O'Neil: Level 50 Natural Class_Arachnos_Soldier", "", "Character Profile:",
                                "------------------", "Level 1: Inherent Inherent Brawl", "\tEMPTY",
                                "------------------", "Badges Earned:", "------------------", "Tough1"}));
    BuildFileImport(data, pane, dirs).ImportFile(ws.Path("build.txt"));

    TrackerExport(data, pane, dirs).ExportFile(ws.Path("named.json"), {"Mr. O'Neil"});
    // The printed name replaces the list's "Mr ONeil", and Class_Arachnos_Soldier becomes
    // "arachnos-soldier". The whole payload is compared, so a field for the origin "Natural" or
    // for level 50 would fail the test.
    EXPECT_EQ(Exported("named.json")["payload"],
              Json::parse(R"([{"name": "Mr. O'Neil", "archetypeKey": "arachnos-soldier",
                               "badges": {"tough": {"owned": true}}}])"));
    // The list's own name chooses it as well.
    TrackerExport(data, pane, dirs).ExportFile(ws.Path("listed.json"), {"Mr ONeil"});
    EXPECT_EQ(Exported("listed.json")["payload"], Exported("named.json")["payload"]);
}

TEST_F(TrackerExportTest, ANameInTheGamesOldCodingGoesOutReadableAndComesBackToItsList)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows holds no file name that is not UTF-8";
#endif
    // The byte EB is an e with two dots in Windows-1252 but is not valid UTF-8 by itself. JSON
    // text has to be UTF-8, so the name goes out as C3 AB while the file on disk keeps its single
    // byte.
    ws.Write("Out/Zo\xEB.txt", CrLf({"Tough"}));
    TrackerExport(data, pane, dirs).ExportFile(ws.Path("zoe.json"), {"Zo\xEB"});
    EXPECT_EQ(Exported("zoe.json")["payload"],
              Json::parse("[{\"name\": \"Zo\xC3\xAB\", \"badges\": {\"tough\": {\"owned\": true}}}]"));
    ws.Write("zoe-more.json",
             "{\"format\": \"badger-export\", \"type\": \"character\", \"payload\": [{\"name\": \"Zo\xC3\xAB\", "
             "\"badges\": {\"tough\": {\"owned\": true}, \"protector-of-innocents\": {\"owned\": true}}}]}");
    TrackerImport(data, pane, dirs).ImportFile(ws.Path("zoe-more.json"));
    const auto files = test::SnapshotFiles(ws.Path("Out"));
    // The import has to find the list whose name is in the old coding. Creating a file under the
    // UTF-8 name instead would split one character over two lists, which the count below rules
    // out.
    EXPECT_EQ(files.at("Zo\xEB.txt"), CrLf({Protector, "Tough"}));
    EXPECT_EQ(files.count("Zo\xC3\xAB.txt"), 0u);
}

#ifndef _WIN32
TEST_F(TrackerExportTest, ATargetThatIsNoRegularFileIsLeftAsItIs)
{
    ws.MakeDirectory("folder.json");
    // Opening a pipe for writing normally waits until someone reads from it. An export that opened
    // its target before looking at the file's type would hang here rather than fail.
    ASSERT_EQ(::mkfifo(ws.Path("pipe.json").c_str(), 0600), 0);
    std::vector<std::string> targets = {ws.Path("folder.json"), ws.Path("pipe.json")};
    // Only for root is the device a telling target: other users cannot replace an entry of /dev in
    // any case, so the directory's permissions would hide a missing check.
    if (::geteuid() == 0)
        targets.push_back("/dev/full");
    for (const auto& target : targets) {
        SCOPED_TRACE(target);
        const auto before = std::filesystem::status(target).type();
        try {
            TrackerExport(data, pane, dirs).ExportFile(target, {});
            ADD_FAILURE() << "written";
        } catch (const EngineError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to create file \"" + target + "\": it is no regular file");
        }
        EXPECT_EQ(std::filesystem::status(target).type(), before);
    }
    // The file layer itself never renames over one either.
    EXPECT_THROW(WriteFileAtomically(ws.Path("pipe.json"), "x"), EngineError);
    EXPECT_EQ(std::filesystem::status(ws.Path("pipe.json")).type(), std::filesystem::file_type::fifo);
}

TEST_F(TrackerExportTest, TheTemporaryOfAKilledExportGoesWithTheNextExport)
{
    // Its writer's process id names no process; one of a running process stays.
    const std::string leftover = ".hl-999999999-7.tmp";
    // The parent process is one that surely runs during the test and is not the test itself, so
    // the file cannot pass for a temporary of the exporting process.
    const std::string running = ".hl-" + std::to_string(::getppid()) + "-7.tmp";
    ws.MakeDirectory("Exports");
    ws.Write("Exports/" + leftover, "{\"format\": ");
    ws.Write("Exports/" + running, "{\"format\": ");
    // The leftovers lie in the target's directory, not in the output directory, so that is where
    // the export has to look for them. The gzipped target itself must survive the clearing.
    TrackerExport(data, pane, dirs).ExportFile(ws.Path("Exports/all.json.gz"), {});
    const auto files = test::SnapshotFiles(ws.Path("Exports"));
    EXPECT_EQ(files.count(leftover), 0u);
    EXPECT_EQ(files.count(running), 1u);
    EXPECT_EQ(files.count("all.json.gz"), 1u);
}
#endif
