// The web tracker's character exports coming in through Parse Chatfile:
// version 2 plain and gzipped, version 1 lines, the names each character
// earns, lists that only grow; and broken files, each refused with one line
// before anything is written.
#include "badgedb/BadgeDatabase.h"
#include "host/Directories.h"
#include "host/EngineError.h"
#include "host/LinesPane.h"
#include "host/OrphanOwnerChooser.h"
#include "host/RefusedFile.h"
#include "import/FileImport.h"
#include "import/FileKind.h"
#include "journal/Journal.h"
#include "support/TestWorkspace.h"
#include "tracker/Gzip.h"
#include "platform/NativeFile.h"
#include "text/FileSystem.h"
#include "tracker/TrackerText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

using namespace hl;
using hl::test::CrLf;
using V = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

namespace {

// FileImport wants a chooser whatever kind of file it is given. This one picks no owner and asks
// nobody, so no test can stop to wait for an answer.
class NoOrphans : public OrphanOwnerChooser {
public:
    std::optional<std::string> ChooseOrphanOwner(const V&, const std::string&) override { return std::nullopt; }
};

// Whole list entries as the output files hold them, names joined by " / ". They must match the
// second column of the database rows in SetUp, since the expected files are built from them.
const std::string Protector = "Protector of Innocents / Soldier / Praetorian Professional";
const std::string Defender = "Defender of Truth / Wiseguy / Wisegal / Rift Traveler";

// Each byte of `bytes` as the UTF-8 of the code point of its value, as the
// tracker's version 1 export carries its gzip stream.
std::string AsCodePoints(const std::string& bytes)
{
    std::string out;
    // The loop variable must be unsigned: with a signed char every byte from 0x80 up would be
    // negative, pass the test below as smaller than 0x80 and go out unchanged.
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Two bytes are enough for every value up to 0xFF. For 0x8B the upper part is 2, which
            // gives 0xC2, and the lower six bits are 0x0B, which gives 0x8B: the pair C2 8B.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A version 1 export line of the character `json` under the URL-encoded `name`.
std::string VersionOneLine(const std::string& name, const std::string& json)
{
    // The layers go on in the order gzip, code points, base64, and a reader has to take them off
    // the other way round. The three bars after the name enclose two empty fields, which makes
    // seven fields in all. The name is pasted in as given, so a caller must have URL-encoded it.
    return "BADGER|homecoming|Excelsior|" + name + "|||" + EncodeBase64(AsCodePoints(Gzip(json))) + "\n";
}

// A version 2 export of the characters `payload` (a JSON array's items).
std::string VersionTwo(const std::string& payload)
{
    // The envelope's own field says version 1 although the tests call this form version 2; what
    // tells the two forms apart is the JSON object here against the BADGER line there. The payload
    // is inserted unchecked, which lets the tests for refused files pass in broken or far too deep
    // JSON.
    return R"({"format": "badger-export", "version": 1, "createdAt": "2026-08-21T09:15:02.123Z",)"
           R"( "type": "character", "payload": [)"
           + payload + "]}";
}

// Two keys are owned and one is expressly not. The extra "req" object under a badge and the extra
// fields of the character have to be passed over without an error.
const std::string NightOwl = R"({"key": "B5wJ3KPku", "name": "Night Owl", "server": "Excelsior", "morality": "hero",)"
                             R"( "archetypeKey": "stalker", "badges": {"protector-of-innocents": {"owned": true},)"
                             R"( "tough": {"owned": false}, "defender-of-truth": {"owned": true,)"
                             R"( "req": {"count": 3}}}})";

// The pane names the badges in the file's order, Protector before Defender, while the written list
// has them sorted, Defender first. The names are the hero ones because the character's morality is
// "hero".
const V NightOwlPane = {"Starting badges for Night Owl", "Protector of Innocents", "Defender of Truth",
                        "2 owned badge keys in the file, 2 new to the list, 0 unknown"};

// The tests share one path: bytes are written to a file, FileImport finds out what they are, and
// the result shows in the lists under Out and in the pane. The import objects are made for each
// call, whereas the pane and the database object stay for the length of a test, so its later
// imports also prove that the earlier ones left both usable.
class TrackerImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last two columns hold the alignment and the sex a name is for, with an empty one
        // meaning no restriction. They decide which name the pane shows; the list gets the full
        // entry in the second column whichever name was picked.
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
        // Only the path is set here. The directory itself does not exist until ImportInto or the
        // test makes it.
        dirs.OutputDir = ws.Path("Out");
    }

    // Imports `bytes` as the chosen file through Parse Chatfile into an
    // output directory holding `before`; returns the files it holds then.
    Files ImportInto(const std::string& bytes, const Files& before)
    {
        // Starting without the old directory makes the returned files depend on `before` and this
        // one import alone. It also removes the journal kept there, so a test that imports twice
        // into the same lists cannot call this function for the second time.
        std::filesystem::remove_all(ws.Path("Out"));
        ws.MakeDirectory("Out");
        for (const auto& [name, content] : before)
            ws.Write("Out/" + name, content);
        // The name ends in .gz even when the bytes are plain JSON or a BADGER line. The kind must
        // therefore come from the content, which the next check and the import's own answer both
        // confirm.
        ws.Write("export.json.gz", bytes);
        EXPECT_EQ(IdentifyFile(ws.Path("export.json.gz")).kind, FileKind::TrackerExport);
        // A line to be replaced: the callers compare the complete pane, so an import that appended
        // to it would fail there.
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
    // One import from start to end: the bytes, the lists that stand there before, and then the
    // full pane and the full set of files afterwards. Files not expected make a case fail just as
    // missing ones do.
    struct Case {
        const char* what;
        std::string bytes;
        Files before;
        V pane;
        Files after;
    };
    // How a name is picked shows best in the case of five named characters. Lady Grey, a villain
    // and female, gets "Wisegal" and "Soldier". Vox, a loyalist, gets the Praetorian "Rift
    // Traveler", Ash gets one by origin alone, and Sly, a vigilante, has the hero name. The
    // nameless second character is reported before Lady Grey's lines, although it follows her in
    // the file.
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
         {"Skipped character 2 of the file: it has no name", "Starting badges for Lady Grey", "Wisegal", "Soldier",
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
        {"an item of the list that is no character is skipped by its place",
         VersionTwo("7, " + NightOwl), {},
         V{"Skipped character 1 of the file: it has no name", NightOwlPane[0], NightOwlPane[1], NightOwlPane[2],
           NightOwlPane[3]},
         {{"Night Owl.txt", CrLf({Defender, Protector})}}},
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
        // The import has to run before the pane is looked at, as it fills the pane. Both checks
        // are EXPECTs, so one failing case does not keep the later ones from running.
        EXPECT_EQ(ImportInto(tc.bytes, tc.before), tc.after);
        EXPECT_EQ(pane.Lines(), tc.pane);
    }
}

TEST_F(TrackerImportTest, ABrokenFileIsRefusedWithOneLineAndNothingWritten)
{
    const std::string good = VersionTwo(NightOwl);
    const std::string gzipped = Gzip(good);
    std::string flipped = gzipped;   // its CRC no longer matches
    // A gzip stream ends in eight bytes, four of CRC and four of length, so this changes the first
    // CRC byte. An XOR with a value other than zero always changes it, and since the packed data
    // stay whole, the check alone can fail.
    flipped[flipped.size() - 8] = static_cast<char>(flipped[flipped.size() - 8] ^ 0x5A);
    // The reason is only a part of the message. Most JSON cases stop before the byte number, so
    // they do not depend on where exactly the parser gives up.
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason;
    };
    // The case with white space counts bytes from 1: the brace, 100000 blanks and the three
    // characters CR, LF and tab make 100004, so the x is byte 100005. The full stop in the
    // expected text keeps a longer number from matching. Cutting 4 bytes off a stream leaves the
    // CRC and removes the length, which must count as cut short and not as a failed check.
    const Case cases[] = {
        {"a truncated gzip stream", gzipped.substr(0, gzipped.size() / 2), "its gzip stream is cut short"},
        {"a gzip stream without its trailer", gzipped.substr(0, gzipped.size() - 4), "its gzip stream is cut short"},
        {"a gzip stream whose check fails", flipped, "its gzip stream is broken"},
        {"invalid JSON", good.substr(0, good.size() - 3), "its JSON is invalid at byte"},
        {"invalid JSON after a long run of white space, its place counted in the file",
         "{" + std::string(100000, ' ') + "\r\n\tx", "its JSON is invalid at byte 100005."},
        {"JSON that is no object", "{\"format\" 1}", "its JSON is invalid at byte"},
        {"another format", R"({"format": "badger-settings", "type": "character", "payload": []})",
         "its format is \"badger-settings\", not \"badger-export\""},
        {"no format", R"({"type": "character", "payload": []})", "its format is \"\", not \"badger-export\""},
        {"another type", R"({"format": "badger-export", "type": "settings", "payload": []})",
         "its type is \"settings\", not \"character\""},
        {"a payload that is no array", R"({"format": "badger-export", "type": "character", "payload": {"name": "X"}})",
         "its payload is not a list of characters"},
        {"a version 1 line with broken base64", "BADGER|homecoming|Excelsior|Night%20Owl|||H4sI*AAA\n",
         "its base64 text is broken"},
        {"a version 1 line whose gzip is cut short",
         "BADGER|homecoming|Excelsior|Night%20Owl|||" + EncodeBase64(AsCodePoints(gzipped.substr(0, 30))),
         "its gzip stream is cut short"},
        {"a version 1 line whose base64 is no gzip", "BADGER|homecoming|Excelsior|Night%20Owl|||" + EncodeBase64("{}"),
         "its base64 text holds no gzip stream"},
        {"a version 1 line with fields missing", "BADGER|homecoming|Night Owl|" + EncodeBase64(AsCodePoints(gzipped)),
         "its BADGER line has 4 fields, not 7"},
        {"a gzip bomb", Gzip("{" + std::string(GzipFloor + 1, ' ')), "it decompresses to more than 50 times its size"},
        {"a JSON array", R"([{"name": "Night Owl", "badges": {"tough": {"owned": true}}}])", "its JSON is no object"},
        {"JSON nested past 64 levels", VersionTwo(std::string(100000, '[')), "its JSON nests deeper than 64 levels"},
        {"an export envelope followed by a gzipped megabyte of [",
         Gzip(R"({"format": "badger-export", "type": "character", "payload": [)" + std::string(1 << 20, '[')),
         "its JSON nests deeper than 64 levels"},
        {"a balanced nesting in a character",
         VersionTwo(R"({"name": "Night Owl", "x": )" + std::string(70, '[') + std::string(70, ']') + "}"),
         "its JSON nests deeper than 64 levels"},
        {"a number of 5,000 digits", VersionTwo(R"({"name": "Night Owl", "level": )" + std::string(5000, '7') + "}"),
         "its JSON holds a number of more than 4096 characters"},
    };
    // The list holds an entry that no key stands for, so a rewrite of the file from keys alone
    // would show as well as an added badge.
    const Files before = {{"Night Owl.txt", CrLf({"Zeta Medal"})}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        // Each case gets its own copy of the directory; whatever a wrongly accepted file wrote
        // must not make the next case fail too.
        std::filesystem::remove_all(ws.Path("Out"));
        ws.MakeDirectory("Out");
        ws.Write("Out/Night Owl.txt", before.at("Night Owl.txt"));
        ws.Write("bad.json", tc.bytes);
        // Clearing first leaves exactly one known line, whichever case ran before, so the last
        // check can compare the whole pane.
        pane.ClearOutput();
        pane.AppendOutputLine("what the pane showed");
        FileImport import(data, pane, chooser, dirs);
        // The handler for RefusedFile has to stand before the one for EngineError, which takes
        // refusals as well and would report each of them as the wrong kind of error.
        try {
            import.ImportFile(ws.Path("bad.json"));
            ADD_FAILURE() << "not refused";
        } catch (const RefusedFile& e) {
            const std::string message = e.what();
            // With 0 as its last argument rfind tries only the start of the text, so this asks
            // whether the message begins with the path and the fixed words. The reason is then
            // looked for anywhere in it.
            EXPECT_EQ(message.rfind("\"" + ws.Path("bad.json") + "\" is not a character export of Badger: ", 0), 0u)
                << message;
            EXPECT_NE(message.find(tc.reason), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        } catch (const EngineError& e) {
            ADD_FAILURE() << "not a refusal: " << e.what();
        }
        // Comparing the whole directory also catches a new list, a journal or a temporary file
        // that a refused import might have left.
        EXPECT_EQ(test::SnapshotFiles(ws.Path("Out")), before);
        // Nothing was read in: the pane keeps what it showed.
        EXPECT_EQ(pane.Lines(), std::vector<std::string>{"what the pane showed"});
    }
}

TEST_F(TrackerImportTest, NestingIsReadUpToSixtyFourLevels)
{
    // The envelope, the payload and the character are three levels.
    auto nested = [](size_t depth) {
        // The brackets make up what the three outer levels leave: a depth of 64 takes 61 pairs, a
        // depth of 65 takes 62. They are balanced, so the depth is the only thing that can be
        // wrong with the text.
        return VersionTwo(R"({"name": "Night Owl", "x": )" + std::string(depth - 3, '[') + std::string(depth - 3, ']')
                          + R"(, "badges": {"tough": {"owned": true}}})");
    };
    // The deepest nesting allowed must not just parse: the badge that follows the nested field
    // still has to reach the list.
    EXPECT_EQ(ImportInto(nested(64), {}), (Files{{"Night Owl.txt", CrLf({"Tough"})}}));
    // Written and imported by hand, as ImportInto expects the import to succeed and would let the
    // exception end the test.
    ws.Write("deep.json", nested(65));
    FileImport import(data, pane, chooser, dirs);
    EXPECT_THROW(import.ImportFile(ws.Path("deep.json")), EngineError);
}

TEST_F(TrackerImportTest, AGzipFileIsReadAsWhatItUnpacksTo)
{
    // The welcome line tells whose log it is, and the badge line after it then goes to Night Owl's
    // list. Without the first line the badge would have no owner, and the chooser here names none.
    const std::string chatLog = CrLf({test::ChatLine("Welcome to City of Heroes, Night Owl!"),
                                      test::ChatLine("Congratulations! You earned the Tough badge.")});
    const std::string buildFile = CrLf({"Night Owl: Level 1 Science Class_Stalker", "", "Character Profile:",
                                        "------------------", "Level 1: Inherent Inherent Brawl", "", "Badges Earned:",
                                        "------------------", "Tough1"});
    // Needed by the build file case alone, whose "Tough1" is an id of the game and has to be
    // turned into the badge "Tough".
    ws.WriteGameIds({{"Tough1", "Tough"}});
    std::string longLog;
    for (int i = 0; i < 2000; ++i)
        longLog += chatLog;
    // The log is made long so that the front half of its stream can still unpack to many complete
    // lines. No list may come of them: the broken end has to be noticed before the import writes
    // anything.
    const std::string cutLog = Gzip(longLog).substr(0, Gzip(longLog).size() / 2);
    struct Case {
        const char* what;
        std::string bytes;
        // Either this or the refusal below is used. With a kind, the import must return it; with
        // none, it must throw a message that contains the refusal.
        std::optional<FileKind> kind;   // none: refused
        std::string refusal;            // a part of the refusal's one line
        Files after;
    };
    const Case cases[] = {
        {"a gzipped chat log", Gzip(chatLog), FileKind::ChatLog, "", {{"Night Owl.txt", CrLf({"Tough"})}}},
        {"a gzipped build file", Gzip(buildFile), FileKind::BuildFile, "", {{"Night Owl.txt", CrLf({"Tough"})}}},
        {"a gzipped version 1 line", Gzip(VersionOneLine("Night%20Owl", R"({"badges": {"tough": {"owned": true}}})")),
         FileKind::TrackerExport, "", {{"Night Owl.txt", CrLf({"Tough"})}}},
        {"a gzipped export", Gzip(VersionTwo(NightOwl)), FileKind::TrackerExport, "",
         {{"Night Owl.txt", CrLf({Defender, Protector})}}},
        {"a gzipped chat log cut short", cutLog, std::nullopt, "its gzip stream is cut short", {}},
        {"a gzipped JSON array", Gzip(R"([{"name": "Night Owl"}])"), std::nullopt, "its JSON is no object", {}},
        {"a gzipped object that is no export", Gzip(R"({"name": "Night Owl"})"), std::nullopt,
         "its format is \"\", not \"badger-export\"", {}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        std::filesystem::remove_all(ws.Path("Out"));
        ws.MakeDirectory("Out");
        ws.Write("packed.gz", tc.bytes);
        FileImport import(data, pane, chooser, dirs);
        // Both ways out are checked. A file that should be refused but is not fails at the ASSERT
        // after the import, and an unexpected refusal fails at the one in the handler, with its
        // message shown.
        try {
            const FileKind kind = import.ImportFile(ws.Path("packed.gz"));
            ASSERT_TRUE(tc.kind) << "not refused";
            EXPECT_EQ(kind, *tc.kind);
        } catch (const EngineError& e) {
            ASSERT_FALSE(tc.kind) << e.what();
            const std::string message = e.what();
            EXPECT_NE(message.find(tc.refusal), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
        // Runs for refused files too, whose expected set is empty: the output directory must hold
        // no file at all then.
        EXPECT_EQ(test::SnapshotFiles(ws.Path("Out")), tc.after);
    }
    // No unpacked copy stays behind.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        EXPECT_EQ(entry.path().filename().string().rfind("honorledger-unpacked-" + std::to_string(platform::CurrentProcessId()) + "-", 0),
                  std::string::npos)
            << entry.path();
}

TEST_F(TrackerImportTest, EveryCharacterWrittenOrSkippedIsSaidInItsLineAndEveryFailure)
{
    // Common file systems allow 255 bytes for a file name, so 300 letters cannot become a list.
    // The character is skipped and the rest of the file goes on.
    const std::string longName(300, 'a');
    // A name in a message is cut after 100 characters and ends in an ellipsis, here written as its
    // three UTF-8 bytes. This keeps the 100000-letter name further down from flooding the pane.
    const std::string shown = std::string(100, 'a') + "\xE2\x80\xA6";
    ws.MakeDirectory("Out");
    std::filesystem::remove_all(ws.Path("Out"));
    // A directory under the name a list should get makes the writing of that list fail, and does
    // so for every user, root included, which taking away permissions would not.
    ws.MakeDirectory("Out/Blocked.txt");
    ws.MakeDirectory("Out/Stuck.txt");
    // The order matters: a name too long, a list that fails, a good one, another that fails and
    // another name too long. A stop at the first trouble of either kind would lose lines that are
    // expected below.
    ws.Write("many.json",
             VersionTwo(R"({"name": ")" + longName + R"(", "badges": {"tough": {"owned": true}}}, )"
                        R"({"name": "Blocked", "badges": {"tough": {"owned": true}}}, )" + NightOwl
                        + R"(, {"name": "Stuck", "badges": {"tough": {"owned": true}}}, )"
                        + R"({"name": ")" + std::string(100000, 'b') + R"(", "badges": {"tough": {"owned": true}}})"));
    FileImport import(data, pane, chooser, dirs);
    try {
        import.ImportFile(ws.Path("many.json"));
        ADD_FAILURE() << "no failure said";
    } catch (const EngineError& e) {
        // Only the two failed writes are counted here. The two characters skipped for their names
        // have had their own lines and do not make the import fail.
        EXPECT_EQ(std::string(e.what()), "2 lists were not written (see the lines above)");
    }
    // The blocked characters get their usual lines first, and the two failures follow after the
    // last character. Those lines thus speak of badges new to the list even where the list could
    // not be written in the end.
    const V expected = {
        "Skipped \"" + shown + "\": its name is too long for a file name",
        "Starting badges for Blocked",
        "Tough",
        "1 owned badge key in the file, 1 new to the list, 0 unknown",
        NightOwlPane[0], NightOwlPane[1], NightOwlPane[2], NightOwlPane[3],
        "Starting badges for Stuck",
        "Tough",
        "1 owned badge key in the file, 1 new to the list, 0 unknown",
        "Skipped \"" + std::string(100, 'b') + "\xE2\x80\xA6\": its name is too long for a file name",
        "Unable to create file \"" + ws.Path("Out") + PathSeparator + "Blocked.txt\"",
        "Unable to create file \"" + ws.Path("Out") + PathSeparator + "Stuck.txt\"",
    };
    EXPECT_EQ(pane.Lines(), expected);
    const Files after = test::SnapshotFiles(ws.Path("Out"));
    // The good character between the two failures must have been written in full, although the
    // import as a whole ended in an exception.
    EXPECT_EQ(after.at("Night Owl.txt"), CrLf({Defender, Protector}));
    EXPECT_TRUE(std::filesystem::is_directory(ws.Path("Out/Blocked.txt")));
    // A failed write must also clear away its own temporary file, or each further try would leave
    // another one beside the lists.
    for (const auto& entry : std::filesystem::directory_iterator(ws.Path("Out")))
        EXPECT_FALSE(IsTemporaryFileName(entry.path().filename().string())) << entry.path();
}

TEST_F(TrackerImportTest, OwnedBadgesGoIntoTheJournalUndatedWithTheTrackersName)
{
    // The second key is unknown to the database. It is reported in the pane but must leave no
    // event in the journal, so a single row is expected.
    const std::string oneil = VersionOneLine(
        "Mr.%20O'Neil", R"({"name": "Mr. O'Neil", "badges": {"tough": {"owned": true}, "badge-of-tomorrow": {"owned": true}}})");
    // The fields are the list's file name, the badge, the time, the way it was earned and the
    // source. The two bars in a row are the empty time: an export does not say when a badge was
    // earned, and none is made up. The source is the file's name without its directory.
    const V expected = {"Mr ONeil.txt|Tough||import|export.json.gz"};
    // The second round must find the same single row, so importing a file again may not repeat its
    // events.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first import" : "the same file again");
        if (round == 0)
            ImportInto(oneil, {});
        else {
            // ImportInto would delete the output directory and the journal in it, and the second
            // round would prove nothing. The file it wrote in the first round is still there and
            // is imported again directly.
            FileImport import(data, pane, chooser, dirs);
            import.ImportFile(ws.Path("export.json.gz"));
        }
        Journal journal(dirs.OutputDir, Journal::Access::Read);
        V rows;
        for (const JournalEvent& e : journal.Events())
            rows.push_back(e.listFile + "|" + e.badge + "|" + e.when + "|" + std::string(HowText(e.how)) + "|" + e.source);
        EXPECT_EQ(rows, expected);
        // The journal keeps both names: the list's file name without the dot and the apostrophe,
        // and the name as the tracker gave it, which the file name alone could not bring back.
        const auto characters = ReadJournalCharacters(dirs.OutputDir);
        ASSERT_EQ(characters.size(), 1u);
        EXPECT_EQ(characters[0].listFile, "Mr ONeil.txt");
        EXPECT_EQ(characters[0].printedName, "Mr. O'Neil");
    }
}

TEST_F(TrackerImportTest, ChatLogsAndBuildFilesAreNotTakenForExports)
{
    // The build file is expected as ChatLog too. IdentifyFile only tells exports from the rest
    // here, while FileImport, as the gzip test above shows, does return BuildFile for such a file.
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
        {"gzip magic, cut short", "\x1f\x8b", FileKind::TrackerExport},
        {"a JSON array, refused as no export", " [1]", FileKind::TrackerExport},
        {"a brace after blank lines", "\n\n   {", FileKind::TrackerExport},
        {"a version 1 line", "BADGER|", FileKind::TrackerExport},
    };
    // Nothing is imported here, so even two bytes of gzip magic or a lone brace count as an
    // export. Whether such a file can be read is settled later, by the import that refuses it.
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        ws.Write("file.txt", tc.bytes);
        EXPECT_EQ(IdentifyFile(ws.Path("file.txt")).kind, tc.kind);
    }
}

TEST(TrackerTextTest, CodingsGiveTheirKnownAnswers)
{
    // Three bytes fill four characters exactly; two bytes and one byte need one and two "=" to
    // reach four.
    EXPECT_EQ(EncodeBase64("Man"), "TWFu");
    EXPECT_EQ(EncodeBase64("Ma"), "TWE=");
    EXPECT_EQ(EncodeBase64("M"), "TQ==");
    EXPECT_EQ(DecodeBase64("TWFu"), "Man");
    EXPECT_EQ(DecodeBase64("TWE="), "Ma");
    // Missing padding is accepted, since two characters already carry the 8 bits of one byte. A
    // single character holds only 6 and is refused, and so is "-", which belongs to the URL form
    // of the alphabet.
    EXPECT_EQ(DecodeBase64("TQ"), "M");
    EXPECT_EQ(DecodeBase64("T"), std::nullopt);
    EXPECT_EQ(DecodeBase64("TW-u"), std::nullopt);
    // The reverse of AsCodePoints: C2 8B becomes the byte 8B and C3 BF becomes FF. U+0100 is the
    // first code point too large for a byte, and a lead byte with nothing after it is broken, so
    // both give no result instead of a guess.
    EXPECT_EQ(CodePointsAsBytes("\x1f\xC2\x8b\xC3\xBF"), std::string("\x1f\x8b\xff"));
    EXPECT_EQ(CodePointsAsBytes("\xC4\x80"), std::nullopt);   // U+0100
    EXPECT_EQ(CodePointsAsBytes("\xC2"), std::nullopt);
    // An escape that is cut off stays in the text as it is: "%20" becomes a blank, the "%2" at the
    // end remains.
    EXPECT_EQ(DecodeUrlText("Mr.%20O'Neil%2"), "Mr. O'Neil%2");
    // The leading "Class_" is dropped, the rest put in lower case and each underscore turned into
    // a hyphen. An empty class gives an empty key.
    EXPECT_EQ(TrackerArchetypeKey("Class_Arachnos_Soldier"), "arachnos-soldier");
    EXPECT_EQ(TrackerArchetypeKey("Class_Stalker"), "stalker");
    EXPECT_EQ(TrackerArchetypeKey(""), "");
    EXPECT_TRUE(IsValidUtf8("Zo\xC3\xAB"));
    EXPECT_FALSE(IsValidUtf8("Zo\xEB"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // a surrogate
    // Byte 80 is the euro sign, U+20AC, and takes three bytes in UTF-8. Byte 81 has no character
    // in Windows-1252 and passes as U+0081, so that the way back on the next line can restore
    // every byte.
    EXPECT_EQ(Windows1252AsUtf8("Zo\xEB \x80\x81"), "Zo\xC3\xAB \xE2\x82\xAC\xC2\x81");
    EXPECT_EQ(Utf8AsWindows1252("Zo\xC3\xAB \xE2\x82\xAC\xC2\x81"), std::string("Zo\xEB \x80\x81"));
    // Plain ASCII is the same in both codings, so there is no second spelling to look for and the
    // answer is none, just as for a character that Windows-1252 lacks.
    EXPECT_EQ(Utf8AsWindows1252("Zoe"), std::nullopt);                 // nothing to give back
    EXPECT_EQ(Utf8AsWindows1252("\xE6\x97\xA5"), std::nullopt);       // not in Windows-1252
    EXPECT_EQ(ShownName(std::string(100, 'x')), std::string(100, 'x'));
    // Exactly 100 characters stay whole; from 101 on the name is cut to 100 and the ellipsis
    // added.
    EXPECT_EQ(ShownName(std::string(101, 'x')), std::string(100, 'x') + "\xE2\x80\xA6");
    std::string accented;
    for (int i = 0; i < 101; ++i)
        accented += "\xC3\xAB";
    // The limit counts characters, not bytes: 100 accented letters of two bytes each make the 200
    // bytes kept. Counting bytes would show only 50 letters, and with other names could cut one in
    // half.
    EXPECT_EQ(ShownName(accented), accented.substr(0, 200) + "\xE2\x80\xA6");
}

// Badges with one name for everyone and another for Praetorians, the
// general name first in the table: a loyalist, a resistance character and
// a Praetorian-born hero get the Praetorian names, a villain the general
// ones, a woman the woman's name where there is one.
TEST_F(TrackerImportTest, APraetorianGetsThePraetorianNames)
{
    const std::string medicine = "Medicine Man / Medicine Woman / Savior";
    // Takes the place of the table from SetUp for this test. The general rows stand first on
    // purpose: picking the first row that fits would give every Praetorian the general name.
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
    // Each character reaches its names by another road. Ash is a hero, yet the origin outweighs
    // the morality. Rue has neither sex nor origin, so "resistance" must be enough by itself. Vox
    // is a woman but gets "Savior" and not "Medicine Woman", so a name for Praetorians goes before
    // one for the sex.
    ImportInto(VersionTwo(R"({"name": "Vox", "morality": "loyalist", "sex": "F", )" + badges + "}, "
                          + R"({"name": "Ash", "morality": "hero", "origin": "praetorian", "sex": "M", )" + badges
                          + "}, " + R"({"name": "Rue", "morality": "resistance", )" + badges + "}, "
                          + R"({"name": "Kat", "morality": "villain", "origin": "primal", "sex": "F", )" + badges
                          + "}"),
               {});
    // The same lines serve three characters, in the order of the keys in the file. Each character
    // has a list of its own, so all 4 keys are new every time.
    const V praetorian = {"Iron Willed", "Savior", "Infinite Lives", "The Chosen One",
                          "4 owned badge keys in the file, 4 new to the list, 0 unknown"};
    V expected = {"Starting badges for Vox"};
    expected.insert(expected.end(), praetorian.begin(), praetorian.end());
    expected.push_back("Starting badges for Ash");
    expected.insert(expected.end(), praetorian.begin(), praetorian.end());
    expected.push_back("Starting badges for Rue");
    expected.insert(expected.end(), praetorian.begin(), praetorian.end());
    // No row is for villains here, so Kat falls back on the rows without an alignment, and there
    // the sex decides between "Medicine Man" and "Medicine Woman".
    for (const char* line : {"Starting badges for Kat", "Unbreakable", "Medicine Woman", "Exalted", "Leader",
                             "4 owned badge keys in the file, 4 new to the list, 0 unknown"})
        expected.push_back(line);
    EXPECT_EQ(pane.Lines(), expected);
}
