// What a replacement keeps besides the content: a symbolic link stays a link
// and its target gets the new bytes, a list keeps its permission bits, a list
// the user made read-only is not rewritten; names that the file system cannot
// hold (a NUL byte) fail whole, names as long as it allows are written; a
// settings file that is no text is refused and left as it is.
#include "badgedb/BadgeDatabase.h"
#include "lists/CharacterFiles.h"
#include "import/ChatImport.h"
#include "host/Directories.h"
#include "host/EngineError.h"
#include "host/LinesPane.h"
#include "host/OrphanOwnerChooser.h"
#include "settings/SettingsStore.h"
#include "support/TestWorkspace.h"
#include "text/BadgeList.h"
#include "text/BadgeListFile.h"
#include "text/FileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

using namespace hl;
using hl::test::ChatLine;
using hl::test::CrLf;
using hl::test::TestWorkspace;
namespace fs = std::filesystem;

namespace {

BadgeList ListOf(std::initializer_list<const char*> entries)
{
    BadgeList list;
    for (const char* e : entries)
        list.Add(e);
    return list;
}

unsigned ModeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

std::string CreateError(const std::string& shownPath) { return "Unable to create file \"" + shownPath + "\""; }

class NoChooser : public OrphanOwnerChooser {
public:
    std::optional<std::string> ChooseOrphanOwner(const std::vector<std::string>&, const std::string&) override
    {
        return std::nullopt;
    }
};

} // namespace

TEST(ReplacedFile, ALinkStaysALinkAndItsTargetGetsTheNewContent)
{
    struct Case {
        const char* what;
        std::string link;     // written through this path
        std::string target;   // the file the link leads to
        std::string linkText;
        std::function<void()> write;
        std::string expected;
    };
    TestWorkspace ws;
    ws.MakeDirectory("Out");
    ws.Write("synced/Rex.txt", "Old Medal\r\n");
    ws.Write("synced/chain/real.ini", "[TApplication.Form1]\r\nlastyear=2019\r\n");
    fs::create_symlink("../synced/Rex.txt", ws.Path("Out/Rex.txt"));
    // A link to a link: the last target is replaced.
    fs::create_symlink("chain/real.ini", ws.Path("synced/settings.ini"));
    fs::create_symlink(ws.Path("synced/settings.ini"), ws.Path("honorledger.ini"));
    const std::vector<Case> cases = {
        {"a badge list linked by a relative path", "Out/Rex.txt", "synced/Rex.txt", "../synced/Rex.txt",
         [&] { WriteBadgeListFile(ws.Path("Out/Rex.txt"), ListOf({"New Medal", "Old Medal"})); },
         "New Medal\r\nOld Medal\r\n"},
        {"the settings file through two links", "honorledger.ini", "synced/chain/real.ini",
         ws.Path("synced/settings.ini"), [] { SettingsStore().WriteStringSetting("lasthero", "Rex"); },
         "[TApplication.Form1]\r\nlastyear=2019\r\nlasthero=Rex\r\n"},
    };
    for (const Case& c : cases) {
        c.write();
        EXPECT_TRUE(fs::is_symlink(ws.Path(c.link))) << c.what;
        EXPECT_EQ(fs::read_symlink(ws.Path(c.link)).string(), c.linkText) << c.what;
        EXPECT_EQ(ws.Read(c.target), c.expected) << c.what;
    }
    // No temporary file is left in either folder.
    EXPECT_EQ(hl::test::SnapshotFiles(ws.Root()).size(), 2u);
}

TEST(ReplacedFile, KeepsThePermissionBitsAndLeavesAReadOnlyListAlone)
{
    TestWorkspace ws;
    for (unsigned mode : {0600u, 0640u, 0664u, 0200u}) {
        const std::string path = ws.Path("Rex.txt");
        ws.Write("Rex.txt", "Old Medal\r\n");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        WriteBadgeListFile(path, ListOf({"New Medal"}));
        EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        EXPECT_EQ(ws.Read("Rex.txt"), "New Medal\r\n") << std::oct << mode;
    }
    // No write bit at all: the user made it read-only, whoever runs the
    // program (root too).
    for (unsigned mode : {0444u, 0400u, 0000u}) {
        const std::string path = ws.Path("Locked.txt");
        ws.Write("Locked.txt", "Old Medal\r\n");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        try {
            WriteBadgeListFile(path, ListOf({"New Medal"}));
            ADD_FAILURE() << std::oct << mode << ": no error";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.what(), CreateError(path)) << std::oct << mode;
        }
        EXPECT_EQ(ModeOf(path), mode);
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        EXPECT_EQ(ws.Read("Locked.txt"), "Old Medal\r\n");
    }
}

TEST(ReplacedFile, ANameWithANulFailsWholeAndIsNeverTakenForTheNameBeforeIt)
{
    TestWorkspace ws;
    ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""}});
    ws.Write("Out/Re.txt", "Old Medal\r\n");
    ws.Write("Out/Sub/Zed.txt", "");
    const std::string out = ws.Path("Out");
    const std::string nulName = std::string("Re\0x", 4);

    // The file layer: no file is found, read or written at the path cut
    // short at the NUL, and the message shows the whole path.
    const std::string path = out + "/" + nulName + ".txt";
    const std::string shown = out + "/Re\\0x.txt";
    EXPECT_FALSE(FileExists(out + "/Re.txt" + std::string(1, '\0') + "junk"));
    EXPECT_FALSE(RegularFileExists(out + "/Re.txt" + std::string(1, '\0')));
    EXPECT_FALSE(DirectoryExists(out + std::string(1, '\0') + "/Sub"));
    EXPECT_TRUE(ListCharacterNames(out + std::string(1, '\0') + "/Sub").empty());
    try {
        WriteBadgeListFile(path, ListOf({"New Medal"}));
        ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
        EXPECT_EQ(std::string(e.what()), CreateError(shown));
    }
    try {
        ReadWholeFile(out + "/Re.txt" + std::string(1, '\0'));
        ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + out + "/Re.txt\\0\"");
    }

    // In a chat log, as crash-damaged logs have them, the NUL ends the
    // login line: the name is the one before it, and no file is refused.
    ws.Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, " + nulName),
                               ChatLine("Congratulations! You earned the Alpha badge.")}));
    BadgeDatabase data;
    LinesPane pane;
    NoChooser chooser;
    Directories dirs{"", out};
    ChatImport import(data, pane, chooser, dirs);
    import.ParseChatFile(ws.Path("chat.txt"));
    EXPECT_EQ(ws.Read("Out/Re.txt"), "Alpha Medal\r\nOld Medal\r\n");
    EXPECT_EQ(hl::test::SnapshotFiles(ws.Path("Out")).size(), 2u);
}

TEST(ReplacedFile, ANameAsLongAsTheFileSystemAllowsIsWrittenAndReplaced)
{
    TestWorkspace ws;
    ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""}, {"Beta", "Beta Medal", "History", "", ""}});
    ws.MakeDirectory("Out");
    // 251 bytes and ".txt": the 255 bytes that ext4 and most others allow.
    const std::string name(251, 'n');
    ws.Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, " + name),
                               ChatLine("Congratulations! You earned the Alpha badge.")}));
    BadgeDatabase data;
    LinesPane pane;
    NoChooser chooser;
    Directories dirs{"", ws.Path("Out")};
    ChatImport import(data, pane, chooser, dirs);
    import.ParseChatFile(ws.Path("chat.txt"));
    EXPECT_EQ(ws.Read("Out/" + name + ".txt"), "Alpha Medal\r\n");
    ws.Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, " + name),
                               ChatLine("Congratulations! You earned the Beta badge.")}));
    import.ParseChatFile(ws.Path("chat.txt"));
    EXPECT_EQ(ws.Read("Out/" + name + ".txt"), "Alpha Medal\r\nBeta Medal\r\n");
    EXPECT_EQ(hl::test::SnapshotFiles(ws.Path("Out")).size(), 1u);
}

TEST(NotTextSettingsFile, IsRefusedByEveryOperationAndLeftAsItIs)
{
    const std::string text = "[TApplication.Form1]\r\nlastyear=2019\r\n";
    std::string utf16le = "\xFF\xFE";
    for (char c : text)
        utf16le += std::string{c, '\0'};
    std::string utf16be = "\xFE\xFF";
    for (char c : text)
        utf16be += std::string{'\0', c};
    const std::vector<std::pair<const char*, std::string>> files = {
        {"UTF-16 as Notepad saves it", utf16le},
        {"UTF-16, big-endian", utf16be},
        {"NUL bytes in a line", "[TApplication.Form1]\r\nlastyear=20" + std::string(1, '\0') + "19\r\n"},
    };
    const std::vector<std::pair<const char*, std::function<void(SettingsStore&)>>> operations = {
        {"read a number", [](SettingsStore& s) { s.ReadIntegerSetting("lastyear", 2000); }},
        {"read a text", [](SettingsStore& s) { s.ReadStringSetting("lasthero", ""); }},
        {"load the directories", [](SettingsStore& s) { s.LoadStoredValues(); }},
        {"write a key", [](SettingsStore& s) { s.WriteStringSetting("lasthero", "Rex"); }},
        {"write the scan's keys", [](SettingsStore& s) { s.WriteSettings({{"lastyear", "2024"}}); }},
        {"save the directories", [](SettingsStore& s) { s.SaveStoredValues(); }},
    };
    for (const auto& [what, bytes] : files) {
        TestWorkspace ws;
        ws.Write("honorledger.ini", bytes);
        for (const auto& [operation, run] : operations) {
            SettingsStore store;
            try {
                run(store);
                ADD_FAILURE() << what << ", " << operation << ": no error";
            } catch (const EngineError& e) {
                EXPECT_EQ(std::string(e.what()).rfind("Unable to open file \"honorledger.ini\": ", 0), 0u)
                    << what << ", " << operation << ": " << e.what();
            }
            EXPECT_EQ(ws.Read("honorledger.ini"), bytes) << what << ", " << operation;
        }
    }
}
