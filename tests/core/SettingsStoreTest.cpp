// The settings store: the scrambled stored values, the direct settings, the
// file layout byte for byte, hand-written content that survives rewrites,
// and the errors of a file that cannot be read or written.
#include "host/Directories.h"
#include "host/EngineError.h"
#include "chatlog/DirectoryOptions.h"
#include "settings/SettingsStore.h"
#include "support/PlatformFiles.h"
#include "support/TestWorkspace.h"
#include "text/FileFaultHook.h"
#include "text/FileSystem.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>

using namespace hl;
using hl::test::TestWorkspace;

namespace {

// The header line of the settings section exactly as the store writes it; the tests put it in
// front of both the files they make and the contents they expect.
constexpr const char* Section = "[TApplication.Form1]\r\n";

// Every byte value once, the zero byte included. The counter is an int because a char could not
// reach 256 to end the loop.
std::string AllBytes()
{
    std::string s;
    for (int b = 0; b < 256; ++b)
        s += static_cast<char>(b);
    return s;
}

} // namespace

TEST(ScrambleValue, TwoLowerCaseDigitsPerByteWithTheRepeatingKey)
{
    // 'a' ^ 'l' = 0x0d, 'b' ^ 'i' = 0x0b; the key repeats from its first byte.
    EXPECT_EQ(ScrambleValue("ab", "lighthouse"), "0d0b");
    // With the key "ab" the third byte meets 'a' again: 'a' ^ 'a' = 00, 'a' ^ 'b' = 03, 'a' ^ 'a'
    // = 00.
    EXPECT_EQ(ScrambleValue("aaa", "ab"), "000300");
    EXPECT_EQ(ScrambleValue("", "lighthouse"), "");
    EXPECT_EQ(ScrambleValue("\xC3\xA9", "zz"), "b9d3");   // UTF-8 bytes one by one

    const std::string all = AllBytes();
    const std::string scrambled = ScrambleValue(all, OutputDirectoryKeyString);
    ASSERT_EQ(scrambled.size(), 2 * all.size());
    // Only these sixteen characters may appear, so no line break, blank or equals sign of a value
    // can upset the line it is stored on.
    EXPECT_EQ(scrambled.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(UnscrambleValue(scrambled, OutputDirectoryKeyString), all);
}

// Damage never raises an error: each pair gives one byte, and a bad pair still uses up its key
// letter. In "zz0b" the second pair therefore meets 'i' as usual and gives 'b'.
TEST(UnscrambleValue, DamagedValues)
{
    EXPECT_EQ(UnscrambleValue("0D0B", "lighthouse"), "ab");    // either letter case
    EXPECT_EQ(UnscrambleValue("0d0b0", "lighthouse"), "ab");   // odd final digit dropped
    // A pair that is no hexadecimal number counts as 32: 32 ^ 'l' = 'L'.
    EXPECT_EQ(UnscrambleValue("zz0b", "lighthouse"), "Lb");
    EXPECT_EQ(UnscrambleValue("0g", "lighthouse"), "L");
    EXPECT_EQ(UnscrambleValue("", "lighthouse"), "");
}

// The key strings are part of the file format: with another word, directories already stored in a
// settings file would come back as different text. The order of the two items matters too, as it
// is the order in which SaveStoredValues adds them to a new file.
TEST(SettingsStoreKeys, KeyStringsAreFixedWordsOfTenAndNineLetters)
{
    SettingsStore store;
    const auto& items = store.StoredValues();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Name, "ChatLogDirectory");
    EXPECT_EQ(items[1].Name, "OutputDirectory");
    EXPECT_EQ(items[0].KeyString, "lighthouse");
    EXPECT_EQ(items[1].KeyString, "blueprint");
    EXPECT_TRUE(items[0].Value.empty() && items[1].Value.empty());

    // The lookup ignores letter case and returns the store's own item, so a change through the
    // pointer changes the store. A direct setting such as lastyear is no stored value and gives
    // null.
    EXPECT_EQ(store.FindStoredValue("outputdirectory"), &store.StoredValues()[1]);
    EXPECT_EQ(store.FindStoredValue("CHATLOGDIRECTORY"), &store.StoredValues()[0]);
    EXPECT_EQ(store.FindStoredValue("lastyear"), nullptr);
}

class SettingsStoreTest : public ::testing::Test {
protected:
    TestWorkspace ws;
    SettingsStore store;

    // Changes the values in memory only; the file follows when a test calls SaveStoredValues.
    void SetDirectories(const std::string& chatLog, const std::string& output)
    {
        store.FindStoredValue("ChatLogDirectory")->Value = chatLog;
        store.FindStoredValue("OutputDirectory")->Value = output;
    }
};

// Reads of a file that does not exist give the caller's default and leave it uncreated. The first
// save writes both directory keys even though they are empty, but none of the direct settings,
// which were only read.
TEST_F(SettingsStoreTest, FirstStartReadsDefaultsAndTheFirstCloseWritesEmptyDirectories)
{
    store.LoadStoredValues();
    EXPECT_EQ(store.FindStoredValue("ChatLogDirectory")->Value, "");
    EXPECT_EQ(store.ReadIntegerSetting("lastyear", 2000), 2000);
    EXPECT_EQ(store.ReadIntegerSetting("lastmonth", 1), 1);
    EXPECT_EQ(store.ReadIntegerSetting("lastday", 1), 1);
    EXPECT_EQ(store.ReadStringSetting("lasthero", ""), "");
    EXPECT_FALSE(ws.Exists("honorledger.ini"));   // reading never creates it

    store.SaveStoredValues();
    EXPECT_EQ(ws.Read("honorledger.ini"), std::string(Section) + "ChatLogDirectory=\r\nOutputDirectory=\r\n");
}

// Direct settings go to the file at once, the directories on the save, so the directories come
// last. Traced for "/logs" with the key "lighthouse": 2f ^ 6c = 43, 6c ^ 69 = 05, 6f ^ 67 = 08, 67
// ^ 68 = 0f, 73 ^ 74 = 07.
TEST_F(SettingsStoreTest, KeysAreInTheOrderFirstWrittenAndDirectoriesComeBackUnchanged)
{
    store.WriteIntegerSetting("lastyear", 2019);
    store.WriteIntegerSetting("lastmonth", 6);
    store.WriteIntegerSetting("lastday", 16);
    store.WriteStringSetting("lasthero", "Dr Who");
    SetDirectories("/logs", "/x\xC3\xA9");
    store.SaveStoredValues();

    EXPECT_EQ(ws.Read("honorledger.ini"), std::string(Section)
                                              + "lastyear=2019\r\nlastmonth=6\r\nlastday=16\r\nlasthero=Dr Who\r\n"
                                                "ChatLogDirectory=4305080f07\r\n"
                                                "OutputDirectory=4d14b6cc\r\n");

    // A second store has nothing in memory from the first, so what it returns must have come from
    // the file.
    SettingsStore fresh;
    fresh.LoadStoredValues();
    EXPECT_EQ(fresh.FindStoredValue("ChatLogDirectory")->Value, "/logs");
    EXPECT_EQ(fresh.FindStoredValue("OutputDirectory")->Value, "/x\xC3\xA9");
    EXPECT_EQ(fresh.ReadIntegerSetting("lastday", 1), 16);
    EXPECT_EQ(fresh.ReadStringSetting("lasthero", ""), "Dr Who");

    // Written again: values replaced in place, nothing added.
    store.WriteIntegerSetting("lastyear", -7);
    // Found right after the header and directly before lastmonth: the line was replaced where it
    // stood, not added a second time.
    EXPECT_EQ(ws.Read("honorledger.ini").find("lastyear=-7\r\nlastmonth=6"), std::string(Section).size());
}

// The input mixes all three kinds of line end and starts with a byte order mark. A rewrite makes
// every line end CR LF and drops blanks around keys and values, but keeps the mark, comments,
// lines without an equals sign, quotes, and the case of names already there.
TEST_F(SettingsStoreTest, HandWrittenSectionsCommentsAndCapitalsSurviveEveryRewrite)
{
    ws.Write("honorledger.ini", "\xEF\xBB\xBF; written by hand\n"
                                "\n"
                                "[Other]\n"
                                "  Colour = blue  \n"
                                "\n\n"
                                "[tapplication.form1]\r"
                                "; keep this\r"
                                "LASTYEAR = 1999\r"
                                "just words\r"
                                "[Last]\r\n"
                                "a=\"quoted\"\r\n");
    EXPECT_EQ(store.ReadIntegerSetting("lastyear", 2000), 1999);
    store.WriteIntegerSetting("lastyear", 2019);
    store.WriteStringSetting("lasthero", "Rex");
    SetDirectories("a", "");
    store.SaveStoredValues();
    // New keys go to the end of the settings section, in front of [Last]. Blank lines are laid out
    // afresh: the one before [Other] goes, the two after Colour become one, and one is put before
    // [Last].
    EXPECT_EQ(ws.Read("honorledger.ini"), "\xEF\xBB\xBF; written by hand\r\n"
                                          "[Other]\r\n"
                                          "Colour=blue\r\n"
                                          "\r\n"
                                          "[tapplication.form1]\r\n"
                                          "; keep this\r\n"
                                          "LASTYEAR=2019\r\n"
                                          "just words\r\n"
                                          "lasthero=Rex\r\n"
                                          "ChatLogDirectory=0d\r\n"
                                          "OutputDirectory=\r\n"
                                          "\r\n"
                                          "[Last]\r\n"
                                          "a=\"quoted\"\r\n");
}

// The whole value, apart from blanks around it, must be a decimal number with at most a minus sign
// in front. A leading zero does not make it octal (007 is 7), and a number beyond the range of int
// gives the default instead of the nearest limit.
TEST_F(SettingsStoreTest, IntegerValuesThatAreNoWholeNumberReadAsTheDefault)
{
    const std::pair<std::string, int> cases[] = {
        {"lastyear=1999", 1999},        {"lastyear =  42 ", 42},    {"lastyear=-5", -5},
        {"lastyear=007", 7},            {"lastyear=abc", 2000},     {"lastyear=", 2000},
        {"lastyear=12abc", 2000},       {"lastyear=+5", 2000},      {"lastyear=0x10", 2000},
        {"lastyear=1 2", 2000},         {"lastyear=2147483647", INT_MAX},
        {"lastyear=-2147483648", INT_MIN}, {"lastyear=2147483648", 2000}, {"other=1", 2000},
    };
    for (const auto& [line, expected] : cases) {
        ws.Write("honorledger.ini", std::string(Section) + line + "\r\n");
        EXPECT_EQ(store.ReadIntegerSetting("lastyear", 2000), expected) << line;
    }
    // The file is not corrected by a read.
    EXPECT_EQ(ws.Read("honorledger.ini"), std::string(Section) + "other=1\r\n");
}

TEST_F(SettingsStoreTest, KeysOutsideTheSettingsSectionAreNotSeen)
{
    ws.Write("honorledger.ini", "[Other]\r\nlasthero=Nobody\r\nChatLogDirectory=0d\r\n");
    EXPECT_EQ(store.ReadStringSetting("lasthero", "none"), "none");
    // Set before the load so that a missing key can be told from an empty one: an empty value in
    // the file would have cleared it.
    SetDirectories("kept", "");
    store.LoadStoredValues();
    EXPECT_EQ(store.FindStoredValue("ChatLogDirectory")->Value, "kept");   // missing key: unchanged
}

TEST_F(SettingsStoreTest, LoadFindsKeysIgnoringCaseAndReadsDamagedValues)
{
    ws.Write("honorledger.ini", std::string(Section) + "chatlogdirectory=0d0b0\r\nOUTPUTDIRECTORY=zz\r\n");
    store.LoadStoredValues();
    EXPECT_EQ(store.FindStoredValue("ChatLogDirectory")->Value, "ab");
    EXPECT_EQ(store.FindStoredValue("OutputDirectory")->Value, "B");   // 32 ^ 'b'
}

// The store keeps no copy of the file between calls. A save reads it again first, so the 2002
// written meanwhile by another process stays, and only the two directory keys are added.
TEST_F(SettingsStoreTest, EachOperationSeesTheFileAsItIsNow)
{
    SetDirectories("a", "b");
    ws.Write("honorledger.ini", std::string(Section) + "lastyear=2001\r\n");
    EXPECT_EQ(store.ReadIntegerSetting("lastyear", 2000), 2001);
    ws.Write("honorledger.ini", std::string(Section) + "lastyear=2002\r\n");   // another process
    EXPECT_EQ(store.ReadIntegerSetting("lastyear", 2000), 2002);
    store.SaveStoredValues();
    EXPECT_EQ(ws.Read("honorledger.ini"),
              std::string(Section) + "lastyear=2002\r\nChatLogDirectory=0d\r\nOutputDirectory=00\r\n");
}

// A key already in the file keeps its place and the others follow in the order given, which is why
// lastmonth ends up before lastyear. An empty value is written as a key with nothing after the
// equals sign.
TEST_F(SettingsStoreTest, WriteSettingsSetsSeveralKeysInOneRewrite)
{
    ws.Write("honorledger.ini", std::string(Section) + "lastmonth=3\r\n");
    store.WriteSettings({{"lastyear", "2019"}, {"lastmonth", "6"}, {"lasthero", ""}});
    EXPECT_EQ(ws.Read("honorledger.ini"), std::string(Section) + "lastmonth=6\r\nlastyear=2019\r\nlasthero=\r\n");
}

// Section settings take the section's name from the caller, with letter case ignored for section
// and key. A new section goes to the end of the file after a blank line, and ReadStringSetting
// does not see its keys, as it looks in the program's own section.
TEST_F(SettingsStoreTest, ASectionOfItsOwnLeavesTheProgramsSectionAsItReads)
{
    ws.Write("honorledger.ini", std::string(Section) + "lastyear=2019\r\n");
    EXPECT_EQ(store.ReadSectionSetting("Watch", "Watching", "0"), "0");
    store.WriteSectionSetting("Watch", "Watching", "1");
    EXPECT_EQ(ws.Read("honorledger.ini"), std::string(Section) + "lastyear=2019\r\n\r\n[Watch]\r\nWatching=1\r\n");
    EXPECT_EQ(store.ReadSectionSetting("watch", "WATCHING", "0"), "1");
    EXPECT_EQ(store.ReadStringSetting("Watching", "none"), "none");
    EXPECT_EQ(store.ReadIntegerSetting("lastyear", 2000), 2019);

    // Writing the value the file holds leaves the file alone.
    const auto written = std::filesystem::last_write_time(ws.Path("honorledger.ini"));
    // Set back an hour so that a rewrite would show as a newer time, however coarse the clock of
    // the file system is.
    std::filesystem::last_write_time(ws.Path("honorledger.ini"), written - std::chrono::hours(1));
    store.WriteSectionSetting("Watch", "Watching", "1");
    EXPECT_EQ(std::filesystem::last_write_time(ws.Path("honorledger.ini")), written - std::chrono::hours(1));
}

// Two kinds of failure. A directory in the file's place reads like a missing file but cannot be
// replaced, so just the write fails; a file that exists and cannot be opened fails reads and
// writes alike. Both messages carry the name as configured, not a full path.
TEST_F(SettingsStoreTest, AFileThatCannotBeWrittenOrReadGivesTheConfiguredName)
{
    ws.MakeDirectory("honorledger.ini");
    EXPECT_EQ(store.ReadIntegerSetting("lastyear", 2000), 2000);
    try {
        store.WriteIntegerSetting("lastyear", 2019);
        FAIL() << "no error";
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "Unable to create file \"honorledger.ini\"");
    }
    // Nothing is left behind beside it but the writers' lock file.
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ws.Root()))
        entries += entry.path().filename() != "honorledger.ini.lock";
    EXPECT_EQ(entries, 1u);
    // The directory must go first, as the next step needs the same name for its file.
    std::filesystem::remove(ws.Root() / "honorledger.ini");

    hl::test::UnopenableFile unopenable("honorledger.ini");
    // The unary plus turns each lambda into a plain function pointer; without it the three would
    // have different types and could not stand in one list.
    for (auto operation : {+[](SettingsStore& s) { s.LoadStoredValues(); },
                           +[](SettingsStore& s) { s.ReadStringSetting("lasthero", ""); },
                           +[](SettingsStore& s) { s.WriteIntegerSetting("lastyear", 1); }}) {
        try {
            operation(store);
            // ADD_FAILURE lets the loop go on to the other operations, where FAIL would end the
            // test.
            ADD_FAILURE() << "no error";
        } catch (const EngineError& e) {
            EXPECT_STREQ(e.what(), "Unable to open file \"honorledger.ini\"");
        }
    }
}

// A text that names an existing directory is taken exactly as typed; anything else, empty text
// included, becomes the working directory. The result goes to both the Directories and the store.
TEST_F(SettingsStoreTest, OptionsOkRuleSetsDirectoriesAndStoredValuesButNotTheFile)
{
    ws.MakeDirectory("logs");
    ws.Write("afile.txt", "");
    const std::string cwd = CurrentDirectory();
    const std::pair<std::string, std::string> cases[] = {
        {"logs", "logs"},                 // a relative directory stays relative
        {"logs/", "logs/"},               // its trailing separator stays
        {ws.Path("logs"), ws.Path("logs")},
        {"", cwd},
        {"missing", cwd},
        {"afile.txt", cwd},               // a file is no directory
        {" logs", cwd},                   // not trimmed
    };
    for (const auto& [text, expected] : cases) {
        // Starts from "old" so that a field left untouched would show up.
        Directories dirs{"old", "old"};
        ApplyDirectoryOptions(text, text, dirs, store);
        EXPECT_EQ(dirs.ChatLogDir, expected) << text;
        EXPECT_EQ(dirs.OutputDir, expected) << text;
        EXPECT_EQ(store.FindStoredValue("ChatLogDirectory")->Value, expected) << text;
        EXPECT_EQ(store.FindStoredValue("OutputDirectory")->Value, expected) << text;
    }
    Directories dirs;
    // Each of the two directories is judged on its own: the empty output text does not affect the
    // valid chat log directory.
    ApplyDirectoryOptions("logs", "", dirs, store);
    EXPECT_EQ(dirs.ChatLogDir, "logs");
    EXPECT_EQ(dirs.OutputDir, cwd);
    EXPECT_FALSE(ws.Exists("honorledger.ini"));   // only SaveStoredValues writes
}

// This gives the user a line to read in the cases where ApplyDirectoryOptions would quietly fall
// back to the working directory. Empty text is a valid choice and gives none. The names appear as
// typed, leading blank included, and two missing directories share one sentence.
TEST_F(SettingsStoreTest, OptionsOkNamesATypedDirectoryThatDoesNotExist)
{
    ws.MakeDirectory("logs");
    ws.Write("afile.txt", "");
    const std::string logs = ws.Path("logs");
    const struct {
        std::string chatLog, output, line;
    } cases[] = {
        {logs, logs, ""},
        {"", "", ""},   // empty: the working directory
        {"logs", "logs/", ""},
        {ws.Path("lgos"), logs, "The chat log directory \"" + ws.Path("lgos") + "\" does not exist."},
        {logs, "afile.txt", "The output directory \"afile.txt\" does not exist."},
        {" logs", "missing",
         "The chat log directory \" logs\" and the output directory \"missing\" do not exist."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MissingDirectoryLine(c.chatLog, c.output), c.line) << c.chatLog << " | " << c.output;
}

// A chat log counts if it lies directly in the directory and matches chatlog*.txt in any letter
// case. One in a subdirectory does not count, nor does chatlog.log with its other ending.
TEST_F(SettingsStoreTest, ChatLogDirectoryWithoutChatLogsIsWarnedOf)
{
    const struct {
        std::vector<std::string> files;   // in the directory "d"
        bool warned;
    } cases[] = {
        {{}, true},
        {{"notes.txt", "chatlog.log"}, true},
        {{"sub/chatlog 2019-06-15.txt"}, true},
        {{"chatlog 2019-06-15.txt"}, false},
        {{"CHATLOG 2019-06-15.TXT"}, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own directory, d1 to d5, so files from an earlier case cannot silence
        // a warning.
        const std::string dir = "d" + std::to_string(++n);
        ws.MakeDirectory(dir);
        for (const auto& file : c.files)
            ws.Write(dir + "/" + file, "");
        const std::string expected =
            c.warned ? "The chat log directory \"" + ws.Path(dir) + "\" holds no chatlog*.txt file." : "";
        EXPECT_EQ(NoChatLogsWarning(ws.Path(dir)), expected) << dir;
    }
}

// Every action that changes several values replaces the file once (one
// temporary, one rename): a kill between two renames could leave the new
// chat log folder with the old output folder. Each counts the renames.
TEST_F(SettingsStoreTest, AnActionThatChangesSeveralValuesRenamesOnce)
{
    ws.MakeDirectory("A");
    ws.MakeDirectory("B");
    ws.MakeDirectory("C");
    ws.MakeDirectory("Out");
    ws.Write("honorledger.ini", std::string(Section) + "lastyear=2019\r\nlastmonth=6\r\nlastday=15\r\nlasthero=Rex\r\n");
    size_t renames = 0;
    // The hook only watches: it counts the renames and returns 0, which lets each call go ahead.
    SetFileFaultHook([&](FileCall call, const std::string&) {
        renames += call == FileCall::Rename;
        return 0;
    });
    // The hook is global and refers to the local counter, so it must be gone before the counter
    // is. Declared after renames, the guard is destroyed first, also when the test leaves early.
    struct Guard {
        ~Guard() { SetFileFaultHook({}); }
    } guard;
    // Shared by the actions, which therefore depend on their order: the second leaves A as the
    // first folder, and the third starts from that.
    Directories dirs;
    const struct {
        const char* what;
        std::function<void()> action;
    } actions[] = {
        {"closing the window", [&] { SetDirectories(ws.Path("A"), ws.Path("Out")); store.SaveStoredValues(); }},
        {"OK with two folders and an output folder",
         [&] {
             ApplyDirectoryOptions(std::vector<std::string>{ws.Path("A"), ws.Path("B")}, ws.Path("Out"), dirs, store);
             SaveDirectorySettings(store, dirs, "");
         }},
        {"OK with another first folder (its scan position moves along)",
         [&] {
             // Taken before ApplyDirectoryOptions overwrites dirs, since SaveDirectorySettings
             // needs the former first folder to file the scan position under it.
             const std::string before = dirs.ChatLogDir;
             ApplyDirectoryOptions(std::vector<std::string>{ws.Path("C"), ws.Path("A")}, ws.Path("Out"), dirs, store);
             SaveDirectorySettings(store, dirs, before);
         }},
    };
    for (const auto& a : actions) {
        // Reset for each action, so the count covers that action alone.
        renames = 0;
        a.action();
        EXPECT_EQ(renames, 1u) << a.what;
    }
    // What the last OK stored: the folders, and A's position kept for A.
    Directories loaded;
    // A new store shows what is in the file, not what the first one still has in memory.
    SettingsStore again;
    LoadStoredDirectories(again, loaded);
    EXPECT_EQ(loaded.ChatLogDir, ws.Path("C"));
    EXPECT_EQ(loaded.MoreChatLogDirs, std::vector<std::string>{ws.Path("A")});
    EXPECT_EQ(loaded.OutputDir, ws.Path("Out"));
    // The position that stood in lastyear to lasthero now sits under A's path, ready for when A is
    // scanned again.
    EXPECT_EQ(store.ReadSectionSetting("ScanPositions", ws.Path("A"), ""), "2019,6,15,Rex,");
    // C has no position yet, so the year starts over at 2000. The default passed here is 0, which
    // proves that 2000 was written to the file.
    EXPECT_EQ(store.ReadIntegerSetting("lastyear", 0), 2000);
}

// A temporary file of a writer killed before its rename is removed by the
// next writer of the settings file, once it is old enough to be no other
// writer's at work.
TEST_F(SettingsStoreTest, ATemporaryLeftByAKilledWriterIsRemovedByTheNextOne)
{
    ws.Write(".hl-4242-1.tmp", "[TApplication.Form1]\r\nlastyear=20");
    ws.Write(".hl-4242-2.tmp", "a writer at work now");
    ws.Write("notes.tmp", "not ours");
    // Only this file is made five minutes old; .hl-4242-2.tmp keeps its fresh time and so passes
    // for a writer still at work.
    std::filesystem::last_write_time(ws.Path(".hl-4242-1.tmp"),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
    // The clearing is part of a write, so any setting will do to set it off.
    store.WriteIntegerSetting("lastyear", 2019);
    EXPECT_FALSE(ws.Exists(".hl-4242-1.tmp"));
    EXPECT_TRUE(ws.Exists(".hl-4242-2.tmp"));
    EXPECT_TRUE(ws.Exists("notes.tmp"));
    // The year comes from the write just made; the cut-off "lastyear=20" in the abandoned file was
    // never taken over.
    EXPECT_EQ(store.ReadIntegerSetting("lastyear", 2000), 2019);
}
