// The web tracker's character exports coming in through Parse Chatfile:
// version 2 plain and gzipped, version 1 lines, the names each character
// earns, lists that only grow; and broken files, each refused with one line
// before anything is written.
#include "badgedb/BadgeDatabase.h"
#include "host/Directories.h"
#include "host/EngineError.h"
#include "host/LinesPane.h"
#include "host/OrphanOwnerChooser.h"
#include "import/FileImport.h"
#include "import/FileKind.h"
#include "journal/Journal.h"
#include "support/TestWorkspace.h"
#include "tracker/Gzip.h"
#include "tracker/TrackerText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace hl;
using hl::test::CrLf;
using V = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

namespace {

class NoOrphans : public OrphanOwnerChooser {
public:
    std::optional<std::string> ChooseOrphanOwner(const V&, const std::string&) override { return std::nullopt; }
};

const std::string Protector = "Protector of Innocents / Soldier / Praetorian Professional";
const std::string Defender = "Defender of Truth / Wiseguy / Wisegal / Rift Traveler";

// Each byte of `bytes` as the UTF-8 of the code point of its value, as the
// tracker's version 1 export carries its gzip stream.
std::string AsCodePoints(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A version 1 export line of the character `json` under the URL-encoded `name`.
std::string VersionOneLine(const std::string& name, const std::string& json)
{
    return "BADGER|homecoming|Excelsior|" + name + "|||" + EncodeBase64(AsCodePoints(Gzip(json))) + "\n";
}

// A version 2 export of the characters `payload` (a JSON array's items).
std::string VersionTwo(const std::string& payload)
{
    return R"({"format": "badger-export", "version": 1, "createdAt": "2026-08-21T09:15:02.123Z",)"
           R"( "type": "character", "payload": [)"
           + payload + "]}";
}

const std::string NightOwl = R"({"key": "B5wJ3KPku", "name": "Night Owl", "server": "Excelsior", "morality": "hero",)"
                             R"( "archetypeKey": "stalker", "badges": {"protector-of-innocents": {"owned": true},)"
                             R"( "tough": {"owned": false}, "defender-of-truth": {"owned": true,)"
                             R"( "req": {"count": 3}}}})";

const V NightOwlPane = {"Starting badges for Night Owl", "Protector of Innocents", "Defender of Truth",
                        "2 owned badge keys in the file, 2 new to the list, 0 unknown"};

class TrackerImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ws.WriteKeyedBadgeDatabase({
            {"Protector of Innocents", Protector, "Achievement", "protector-of-innocents", "hero", ""},
            {"Soldier", Protector, "Achievement", "protector-of-innocents", "villain", ""},
            {"Praetorian Professional", Protector, "Achievement", "protector-of-innocents", "praetorian", ""},
            {"Defender of Truth", Defender, "Accolade", "defender-of-truth", "hero", ""},
            {"Wiseguy", Defender, "Accolade", "defender-of-truth", "villain", "M"},
            {"Wisegal", Defender, "Accolade", "defender-of-truth", "villain", "F"},
            {"Rift Traveler", Defender, "Accolade", "defender-of-truth", "praetorian", ""},
            {"Tough", "Tough", "Defeat", "tough", "", ""},
        });
        dirs.OutputDir = ws.Path("Out");
    }

    // Imports `bytes` as the chosen file through Parse Chatfile into an
    // output directory holding `before`; returns the files it holds then.
    Files ImportInto(const std::string& bytes, const Files& before)
    {
        std::filesystem::remove_all(ws.Path("Out"));
        ws.MakeDirectory("Out");
        for (const auto& [name, content] : before)
            ws.Write("Out/" + name, content);
        ws.Write("export.json.gz", bytes);
        EXPECT_EQ(IdentifyFile(ws.Path("export.json.gz")).kind, FileKind::TrackerExport);
        pane.AppendOutputLine("old content");
        FileImport import(data, pane, chooser, dirs);
        EXPECT_EQ(import.ImportFile(ws.Path("export.json.gz")), FileKind::TrackerExport);
        EXPECT_FALSE(data.Connected());
        return test::SnapshotFiles(ws.Path("Out"));
    }

    test::TestWorkspace ws;
    Directories dirs;
    BadgeDatabase data;
    LinesPane pane;
    NoOrphans chooser;
};

} // namespace

TEST_F(TrackerImportTest, OwnedKeysAddTheNameTheCharacterEarnsToTheListOfALoginOfThatName)
{
    const std::string bom = "\xEF\xBB\xBF";
    const std::string villainess = R"({"name": "Lady Grey", "morality": "villain", "sex": "F", "origin": "primal",)"
                                   R"( "badges": {"defender-of-truth": {"owned": true}, "protector-of-innocents":)"
                                   R"( {"owned": true}}})";
    struct Case {
        const char* what;
        std::string bytes;
        Files before;
        V pane;
        Files after;
    };
    const Case cases[] = {
        {"version 2, plain", VersionTwo(NightOwl), {}, NightOwlPane, {{"Night Owl.txt", CrLf({Defender, Protector})}}},
        {"version 2, gzipped", Gzip(VersionTwo(NightOwl)), {}, NightOwlPane,
         {{"Night Owl.txt", CrLf({Defender, Protector})}}},
        {"version 2 after a byte-order mark and white space", bom + " \r\n\t" + VersionTwo(NightOwl), {}, NightOwlPane,
         {{"Night Owl.txt", CrLf({Defender, Protector})}}},
        {"version 1 line: the name needs the file name rules, an unknown key is named once",
         VersionOneLine("Mr.%20O'Neil",
                        R"({"key": "x1", "name": "Mr. O'Neil", "serverGroupKey": "homecoming", "server": "Excelsior",)"
                        R"( "archetypeKey": "arachnos-soldier", "badges": {"tough": {"owned": true, "partials": {}},)"
                        R"( "protector-of-innocents": {"owned": false}, "badge-of-tomorrow": {"owned": true}}})"),
         {},
         {"Starting badges for Mr. O'Neil", "Tough", "Unknown badge key \"badge-of-tomorrow\"",
          "2 owned badge keys in the file, 1 new to the list, 1 unknown"},
         {{"Mr ONeil.txt", CrLf({"Tough"})}}},
        {"version 1 line without a name in its JSON: the line's name, URL-decoded",
         VersionOneLine("Caf%C3%A9%20Noir", R"({"badges": {"tough": {"owned": true}}})"),
         {},
         {"Starting badges for Caf\xC3\xA9 Noir", "Tough", "1 owned badge key in the file, 1 new to the list, 0 unknown"},
         {{"Caf\xC3\xA9 Noir.txt", CrLf({"Tough"})}}},
        {"morality and sex pick the names; a nameless character is skipped, the others imported",
         VersionTwo(villainess + R"(, {"server": "Torchbearer", "badges": {"tough": {"owned": true}}},)"
                    R"( {"name": "Brute Force", "morality": "rogue", "badges": {"defender-of-truth": {"owned": true}}},)"
                    R"( {"name": "Vox", "morality": "loyalist", "sex": "M", "badges": {"defender-of-truth": {"owned": true}}},)"
                    R"( {"name": "Ash", "origin": "praetorian", "badges": {"protector-of-innocents": {"owned": true}}},)"
                    R"( {"name": "Sly", "morality": "vigilante", "sex": "F", "badges": {"defender-of-truth": {"owned": true}}})"),
         {},
         {"Skipped 1 character without a name", "Starting badges for Lady Grey", "Wisegal", "Soldier",
          // A rogue of unknown sex: no villain name for both sexes, so the default name.
          "2 owned badge keys in the file, 2 new to the list, 0 unknown", "Starting badges for Brute Force",
          "Defender of Truth",
          "1 owned badge key in the file, 1 new to the list, 0 unknown", "Starting badges for Vox", "Rift Traveler",
          "1 owned badge key in the file, 1 new to the list, 0 unknown", "Starting badges for Ash",
          "Praetorian Professional", "1 owned badge key in the file, 1 new to the list, 0 unknown",
          "Starting badges for Sly", "Defender of Truth", "1 owned badge key in the file, 1 new to the list, 0 unknown"},
         {{"Lady Grey.txt", CrLf({Defender, Protector})},
          {"Brute Force.txt", CrLf({Defender})},
          {"Vox.txt", CrLf({Defender})},
          {"Ash.txt", CrLf({Protector})},
          {"Sly.txt", CrLf({Defender})}}},
        {"a merge never removes: owned false leaves an entry, entries of no key stay",
         VersionTwo(R"({"name": "Night Owl", "badges": {"tough": {"owned": false}, "protector-of-innocents":)"
                    R"( {"owned": true}, "defender-of-truth": {}}})"),
         {{"Night Owl.txt", CrLf({"tough", "Zeta Medal"})}, {"Other.txt", CrLf({"Tough"})}},
         {"Starting badges for Night Owl", "Protector of Innocents",
          "1 owned badge key in the file, 1 new to the list, 0 unknown"},
         {{"Night Owl.txt", CrLf({Protector, "tough", "Zeta Medal"})}, {"Other.txt", CrLf({"Tough"})}}},
        {"a name of nothing but characters a file name drops is skipped",
         VersionTwo(R"({"name": "...", "badges": {"tough": {"owned": true}}}, )" + NightOwl),
         {},
         V{"Skipped \"...\": its name leaves no file name", NightOwlPane[0], NightOwlPane[1], NightOwlPane[2],
           NightOwlPane[3]},
         {{"Night Owl.txt", CrLf({Defender, Protector})}}},
        {"badges already listed are not new; two entries of one name share the list",
         VersionTwo(NightOwl + ", " + NightOwl),
         {{"Night Owl.txt", CrLf({Protector})}},
         {"Starting badges for Night Owl", "Defender of Truth", "2 owned badge keys in the file, 1 new to the list, 0 unknown",
          "Starting badges for Night Owl", "2 owned badge keys in the file, 0 new to the list, 0 unknown"},
         {{"Night Owl.txt", CrLf({Defender, Protector})}}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        EXPECT_EQ(ImportInto(tc.bytes, tc.before), tc.after);
        EXPECT_EQ(pane.Lines(), tc.pane);
    }
}

TEST_F(TrackerImportTest, ABrokenFileIsRefusedWithOneLineAndNothingWritten)
{
    const std::string good = VersionTwo(NightOwl);
    const std::string gzipped = Gzip(good);
    std::string flipped = gzipped;   // its CRC no longer matches
    flipped[flipped.size() - 8] = static_cast<char>(flipped[flipped.size() - 8] ^ 0x5A);
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason;
    };
    const Case cases[] = {
        {"a truncated gzip stream", gzipped.substr(0, gzipped.size() / 2), "its gzip stream is cut short"},
        {"a gzip stream without its trailer", gzipped.substr(0, gzipped.size() - 4), "its gzip stream is cut short"},
        {"a gzip stream whose check fails", flipped, "its gzip stream is broken"},
        {"invalid JSON", good.substr(0, good.size() - 3), "its JSON is invalid at byte"},
        {"JSON that is no object", "{\"format\" 1}", "its JSON is invalid at byte"},
        {"another format", R"({"format": "badger-settings", "type": "character", "payload": []})",
         "its format is \"badger-settings\", not \"badger-export\""},
        {"no format", R"({"type": "character", "payload": []})", "its format is \"\", not \"badger-export\""},
        {"another type", R"({"format": "badger-export", "type": "settings", "payload": []})",
         "its type is \"settings\", not \"character\""},
        {"a payload that is no array", R"({"format": "badger-export", "type": "character", "payload": {"name": "X"}})",
         "its payload is not a list of characters"},
        {"gzipped text that is no JSON", Gzip("Night Owl"), "its gzip stream holds no JSON object"},
        {"a version 1 line with broken base64", "BADGER|homecoming|Excelsior|Night%20Owl|||H4sI*AAA\n",
         "its base64 text is broken"},
        {"a version 1 line whose gzip is cut short",
         "BADGER|homecoming|Excelsior|Night%20Owl|||" + EncodeBase64(AsCodePoints(gzipped.substr(0, 30))),
         "its gzip stream is cut short"},
        {"a version 1 line whose base64 is no gzip", "BADGER|homecoming|Excelsior|Night%20Owl|||" + EncodeBase64("{}"),
         "its base64 text holds no gzip stream"},
        {"a version 1 line with fields missing", "BADGER|homecoming|Night Owl|" + EncodeBase64(AsCodePoints(gzipped)),
         "its BADGER line has 4 fields, not 7"},
        {"a gzip bomb", Gzip(std::string(GzipLimit + 1, ' ')), "it decompresses to more than 64 MB"},
    };
    const Files before = {{"Night Owl.txt", CrLf({"Zeta Medal"})}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        std::filesystem::remove_all(ws.Path("Out"));
        ws.MakeDirectory("Out");
        ws.Write("Out/Night Owl.txt", before.at("Night Owl.txt"));
        ws.Write("bad.json", tc.bytes);
        pane.ClearOutput();
        FileImport import(data, pane, chooser, dirs);
        try {
            import.ImportFile(ws.Path("bad.json"));
            ADD_FAILURE() << "not refused";
        } catch (const EngineError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("\"" + ws.Path("bad.json") + "\" is not a character export of Badger: ", 0), 0u)
                << message;
            EXPECT_NE(message.find(tc.reason), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
        EXPECT_EQ(test::SnapshotFiles(ws.Path("Out")), before);
        EXPECT_TRUE(pane.Lines().empty());
    }
}

TEST_F(TrackerImportTest, OwnedBadgesGoIntoTheJournalUndatedWithTheTrackersName)
{
    const std::string oneil = VersionOneLine(
        "Mr.%20O'Neil", R"({"name": "Mr. O'Neil", "badges": {"tough": {"owned": true}, "badge-of-tomorrow": {"owned": true}}})");
    const V expected = {"Mr ONeil.txt|Tough||import|export.json.gz"};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first import" : "the same file again");
        if (round == 0)
            ImportInto(oneil, {});
        else {
            FileImport import(data, pane, chooser, dirs);
            import.ImportFile(ws.Path("export.json.gz"));
        }
        Journal journal(dirs.OutputDir, Journal::Access::Read);
        V rows;
        for (const JournalEvent& e : journal.Events())
            rows.push_back(e.listFile + "|" + e.badge + "|" + e.when + "|" + std::string(HowText(e.how)) + "|" + e.source);
        EXPECT_EQ(rows, expected);
        const auto characters = ReadJournalCharacters(dirs.OutputDir);
        ASSERT_EQ(characters.size(), 1u);
        EXPECT_EQ(characters[0].listFile, "Mr ONeil.txt");
        EXPECT_EQ(characters[0].printedName, "Mr. O'Neil");
    }
}

TEST_F(TrackerImportTest, ChatLogsAndBuildFilesAreNotTakenForExports)
{
    struct Case {
        const char* what;
        std::string bytes;
        FileKind kind;
    };
    const Case cases[] = {
        {"a chat log", test::ChatLine("Welcome to City of Heroes, Night Owl!") + "\r\n", FileKind::ChatLog},
        {"a build file", "Night Owl: Level 1 Science Class_Stalker\r\n\r\nCharacter Profile:\r\n", FileKind::ChatLog},
        {"a text that mentions BADGER later", "Hello BADGER|homecoming", FileKind::ChatLog},
        {"an empty file", "", FileKind::ChatLog},
        {"gzip magic", "\x1f\x8b", FileKind::TrackerExport},
        {"a brace after blank lines", "\n\n   {", FileKind::TrackerExport},
        {"a version 1 line", "BADGER|", FileKind::TrackerExport},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        ws.Write("file.txt", tc.bytes);
        EXPECT_EQ(IdentifyFile(ws.Path("file.txt")).kind, tc.kind);
    }
}

TEST(TrackerTextTest, CodingsGiveTheirKnownAnswers)
{
    EXPECT_EQ(EncodeBase64("Man"), "TWFu");
    EXPECT_EQ(EncodeBase64("Ma"), "TWE=");
    EXPECT_EQ(EncodeBase64("M"), "TQ==");
    EXPECT_EQ(DecodeBase64("TWFu"), "Man");
    EXPECT_EQ(DecodeBase64("TWE="), "Ma");
    EXPECT_EQ(DecodeBase64("TQ"), "M");
    EXPECT_EQ(DecodeBase64("T"), std::nullopt);
    EXPECT_EQ(DecodeBase64("TW-u"), std::nullopt);
    EXPECT_EQ(CodePointsAsBytes("\x1f\xC2\x8b\xC3\xBF"), std::string("\x1f\x8b\xff"));
    EXPECT_EQ(CodePointsAsBytes("\xC4\x80"), std::nullopt);   // U+0100
    EXPECT_EQ(CodePointsAsBytes("\xC2"), std::nullopt);
    EXPECT_EQ(DecodeUrlText("Mr.%20O'Neil%2"), "Mr. O'Neil%2");
    EXPECT_EQ(TrackerArchetypeKey("Class_Arachnos_Soldier"), "arachnos-soldier");
    EXPECT_EQ(TrackerArchetypeKey("Class_Stalker"), "stalker");
    EXPECT_EQ(TrackerArchetypeKey(""), "");
}

// Badges with one name for everyone and another for Praetorians, the
// general name first in the table: a loyalist, a resistance character and
// a Praetorian-born hero get the Praetorian names, a villain the general
// ones, a woman the woman's name where there is one.
TEST_F(TrackerImportTest, APraetorianGetsThePraetorianNames)
{
    const std::string medicine = "Medicine Man / Medicine Woman / Savior";
    ws.WriteKeyedBadgeDatabase({
        {"Unbreakable", "Unbreakable / Iron Willed", "Defeat", "unbreakable", "", ""},
        {"Iron Willed", "Unbreakable / Iron Willed", "Defeat", "unbreakable", "praetorian", ""},
        {"Medicine Man", medicine, "Achievement", "medicine-man", "", "M"},
        {"Medicine Woman", medicine, "Achievement", "medicine-man", "", "F"},
        {"Savior", medicine, "Achievement", "medicine-man", "praetorian", ""},
        {"Exalted", "Exalted / Infinite Lives", "Defeat", "exalted", "", ""},
        {"Infinite Lives", "Exalted / Infinite Lives", "Defeat", "exalted", "praetorian", ""},
        {"Leader", "Leader / The Chosen One", "Achievement", "leader", "", ""},
        {"The Chosen One", "Leader / The Chosen One", "Achievement", "leader", "praetorian", ""},
    });
    const std::string badges = R"("badges": {"unbreakable": {"owned": true}, "medicine-man": {"owned": true},)"
                               R"( "exalted": {"owned": true}, "leader": {"owned": true}})";
    ImportInto(VersionTwo(R"({"name": "Vox", "morality": "loyalist", "sex": "F", )" + badges + "}, "
                          + R"({"name": "Ash", "morality": "hero", "origin": "praetorian", "sex": "M", )" + badges
                          + "}, " + R"({"name": "Rue", "morality": "resistance", )" + badges + "}, "
                          + R"({"name": "Kat", "morality": "villain", "origin": "primal", "sex": "F", )" + badges
                          + "}"),
               {});
    const V praetorian = {"Iron Willed", "Savior", "Infinite Lives", "The Chosen One",
                          "4 owned badge keys in the file, 4 new to the list, 0 unknown"};
    V expected = {"Starting badges for Vox"};
    expected.insert(expected.end(), praetorian.begin(), praetorian.end());
    expected.push_back("Starting badges for Ash");
    expected.insert(expected.end(), praetorian.begin(), praetorian.end());
    expected.push_back("Starting badges for Rue");
    expected.insert(expected.end(), praetorian.begin(), praetorian.end());
    for (const char* line : {"Starting badges for Kat", "Unbreakable", "Medicine Woman", "Exalted", "Leader",
                             "4 owned badge keys in the file, 4 new to the list, 0 unknown"})
        expected.push_back(line);
    EXPECT_EQ(pane.Lines(), expected);
}
