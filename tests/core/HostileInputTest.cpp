// Input that the program did not write and that no game writes: lines of
// megabytes, runs of zero bytes, binary junk, byte-order marks, in chat logs,
// badge lists and the settings file. The result is the usual one or a clear
// error; a badge list never loses an entry.
#include "badgedb/BadgeDatabase.h"
#include "import/ChatImport.h"
#include "chatlog/ChatLine.h"
#include "host/Directories.h"
#include "host/EngineError.h"
#include "host/LinesPane.h"
#include "host/OrphanOwnerChooser.h"
#include "settings/IniImage.h"
#include "settings/SettingsStore.h"
#include "support/TestWorkspace.h"
#include "text/BadgeList.h"
#include "text/FileLineReader.h"
#include "text/TextLines.h"

#include <gtest/gtest.h>

#include <random>

using namespace hl;
using hl::test::ChatLine;
using hl::test::CrLf;
using hl::test::TestWorkspace;
using V = std::vector<std::string>;

namespace {

class NoChooser : public OrphanOwnerChooser {
public:
    std::optional<std::string> ChooseOrphanOwner(const V&, const std::string&) override { return std::nullopt; }
};

std::string RandomBytes(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// The bytes with each NUL turned into 0x01.
std::string WithoutNul(std::string bytes)
{
    for (char& c : bytes)
        c = c == '\0' ? '\x01' : c;
    return bytes;
}

} // namespace

TEST(FileLineReader, LinesLongerThanTheLimitArePassedOverWithTheirEnds)
{
    TestWorkspace ws;
    const size_t mega = 1024 * 1024;
    // Long lines that fit the reader's buffer and lines that span many
    // refills, control bytes, a CR LF split across a refill, a long last line
    // with and without a break, and lines just at the limit.
    // (A NUL ends a chat log's line: a crash's run of them is many empty
    // lines, no long one.)
    const std::string controls(3 * mega + 5, '\x01');
    const std::vector<std::string> contents = {
        "short\r\n" + std::string(1000, 'x') + "\r\nafter\n",
        std::string(128, 'a') + "\n" + std::string(129, 'b') + "\r" + std::string(127, 'c'),
        "head\r\n" + controls + "\r\ntail\r\n",
        controls,
        controls + "\r",
        "head\r\n" + std::string(3 * mega + 5, '\0') + "tail\r\n",
        std::string(512 * 1024 - 1, 'y') + "\r\n" + std::string(2 * mega, 'z') + "\r\n" + std::string(2 * mega, 'w'),
        RandomBytes(2 * mega, 7),
    };
    for (size_t limit : {size_t(128), size_t(1000), size_t(mega)}) {
        for (size_t i = 0; i < contents.size(); ++i) {
            ws.Write("log.txt", contents[i]);
            FileLineReader reader(ws.Path("log.txt"), limit);
            V expected = SplitChatLines(contents[i]);
            size_t n = 0;
            std::string_view line;
            while (reader.Next(line)) {
                ASSERT_LT(n, expected.size()) << "content " << i << ", limit " << limit;
                const std::string& want = expected[n++];
                if (want.size() <= limit) {
                    ASSERT_FALSE(reader.LongLine()) << "content " << i << ", line " << n;
                    ASSERT_EQ(line, want) << "content " << i << ", line " << n;
                    continue;
                }
                ASSERT_TRUE(reader.LongLine()) << "content " << i << ", line " << n;
                EXPECT_EQ(line, "");
                EXPECT_EQ(reader.LongLineLength(), want.size());
                EXPECT_EQ(reader.LongLineHead(), want.substr(0, FileLineReader::LongLineEdge));
                EXPECT_EQ(reader.LongLineTail(), want.substr(want.size() - FileLineReader::LongLineEdge));
            }
            EXPECT_EQ(n, expected.size()) << "content " << i << ", limit " << limit;
        }
    }
}

TEST(HostileChatLog, LinesOfMegabytesArePassedOverOrRefused)
{
    // Each long line stands between Rex's login and two of his badges.
    const size_t size = FileLineReader::DefaultLongLine + 1000;
    struct Case {
        const char* what;
        std::string line;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"zero bytes", std::string(size, '\0'), false},
        {"chat", ChatLine("[Local] Rex: " + std::string(size, 'a')), false},
        {"a rejected title", ChatLine("Reject " + std::string(size, 'a') + " has been selected as new title."), false},
        {"a title of blanks", ChatLine(std::string(size, ' ') + " has been selected as new title."), true},
        {"the title Reject", ChatLine("Reject" + std::string(size, ' ') + " has been selected as new title."), true},
        {"a login", ChatLine("Welcome to City of Heroes, " + std::string(size, 'a')), true},
        {"a badge", ChatLine("Congratulations! You earned the " + std::string(size, 'a') + " badge."), true},
        {"a title", ChatLine(std::string(size, 'a') + " has been selected as new title."), true},
    };
    for (const Case& c : cases) {
        TestWorkspace ws;
        ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""}, {"Beta", "Beta Medal", "History", "", ""}});
        ws.MakeDirectory("Out");
        ws.Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex"),
                                   ChatLine("Congratulations! You earned the Alpha badge."), c.line,
                                   ChatLine("Congratulations! You earned the Beta badge.")}));
        BadgeDatabase data;
        LinesPane pane;
        NoChooser chooser;
        Directories dirs{"", ws.Path("Out")};
        ChatImport import(data, pane, chooser, dirs);
        if (c.refused) {
            try {
                import.ParseChatFile(ws.Path("chat.txt"));
                ADD_FAILURE() << c.what << ": no error";
            } catch (const EngineError& e) {
                EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + ws.Path("chat.txt")
                                                     + "\": line 3 is longer than 4194304 bytes")
                    << c.what;
            }
            // What was imported before the refused line is kept.
            EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\n") << c.what;
        } else {
            import.ParseChatFile(ws.Path("chat.txt"));
            EXPECT_EQ(pane.Lines(), (V{"Starting badges for Rex", "Alpha", "Beta"})) << c.what;
            EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\nBeta Medal\r\n") << c.what;
        }
    }
}

TEST(HostileBadgeList, AListOfJunkAndHugeLinesLosesNoEntryWhenRewritten)
{
    TestWorkspace ws;
    ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""}});
    // Binary junk (zero bytes, invalid UTF-8, lone CRs), a line of ten
    // megabytes, a byte-order mark, letters of other scripts.
    const std::string old = "\xEF\xBB\xBFMark\r\n" + RandomBytes(64 * 1024, 11) + "\n" + std::string(10 << 20, 'M')
                            + "\r\nÉclair\r\n\xCE\xA9mega\r\n";
    ws.Write("Out/Rex.txt", old);
    ws.Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex"),
                               ChatLine("Congratulations! You earned the Alpha badge.")}));
    BadgeDatabase data;
    LinesPane pane;
    NoChooser chooser;
    Directories dirs{"", ws.Path("Out")};
    ChatImport(data, pane, chooser, dirs).ParseChatFile(ws.Path("chat.txt"));

    BadgeList written;
    written.Assign(SplitLines(ws.Read("Out/Rex.txt")));
    EXPECT_EQ(JoinWithCrLf(written.Entries()), ws.Read("Out/Rex.txt"));
    for (const std::string& entry : SplitLines(old))
        EXPECT_TRUE(written.Contains(entry)) << "lost an entry of " << entry.size() << " bytes";
    EXPECT_TRUE(written.Contains("Alpha Medal"));
    EXPECT_TRUE(written.Contains(std::string(10 << 20, 'm')));
}

TEST(HostileSettingsFile, AByteOrderMarkJunkAndHugeLinesKeepOtherSectionsAndGiveTheValues)
{
    const std::string section = "[TApplication.Form1]\r\nlastyear=2019\r\nChatLogDirectory="
                                + ScrambleValue("C:\\Logs", ChatLogDirectoryKeyString) + "\r\n";
    const std::string other = "[Other]\r\n; a comment\r\nkey=" + std::string(10 << 20, 'v') + "\r\n";
    struct Case {
        const char* what;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"a byte-order mark", "\xEF\xBB\xBF" + other + section},
        // Junk without NUL bytes: a file that holds them is refused whole
        // (NotTextSettingsFile).
        {"binary junk first", WithoutNul(RandomBytes(256 * 1024, 3)) + "\r\n" + other + section},
        {"a line of ten megabytes", std::string(10 << 20, 'j') + "\r\n" + other + section},
        {"junk alone", WithoutNul(RandomBytes(256 * 1024, 5))},
    };
    for (const Case& c : cases) {
        TestWorkspace ws;
        ws.Write("honorledger.ini", c.file);
        SettingsStore store;
        const bool complete = c.file.find(section) != std::string::npos;
        EXPECT_EQ(store.ReadIntegerSetting("lastyear", 2000), complete ? 2019 : 2000) << c.what;
        store.LoadStoredValues();
        EXPECT_EQ(store.FindStoredValue("ChatLogDirectory")->Value, complete ? "C:\\Logs" : "") << c.what;

        store.WriteIntegerSetting("lastday", 6);
        store.SaveStoredValues();
        const std::string after = ws.Read("honorledger.ini");
        // The other section and its comment as they were, the byte-order
        // mark kept, the new key readable.
        if (complete) {
            EXPECT_NE(after.find(other), std::string::npos) << c.what;
        }
        EXPECT_EQ(after.starts_with("\xEF\xBB\xBF"), c.file.starts_with("\xEF\xBB\xBF")) << c.what;
        EXPECT_EQ(store.ReadIntegerSetting("lastday", 1), 6) << c.what;
        EXPECT_EQ(store.ReadIntegerSetting("lastyear", 2000), complete ? 2019 : 2000) << c.what;
        const IniImage before = IniImage::Parse(c.file);
        const IniImage now = IniImage::Parse(after);
        for (const IniSection& s : before.Sections()) {
            if (EqualsIgnoringAsciiCase(s.name, SettingsSection))
                continue;
            bool kept = false;
            for (const IniSection& t : now.Sections())
                kept = kept || (t.name == s.name && t.entries.size() == s.entries.size());
            EXPECT_TRUE(kept) << c.what << ": section " << s.name.size() << " bytes long";
        }
    }
}

TEST(HostileSettingsFile, AByteOrderMarkAfterBlanksStaysPartOfTheFirstLineWhenRewritten)
{
    // Not at the very start, the mark's bytes are no mark: the first line is
    // no section, so the values below it are in no section. A rewrite must not
    // turn that line into the settings section and hide the values written.
    TestWorkspace ws;
    ws.Write("honorledger.ini", std::string("\t \xEF\xBB\xBF[TApplication.Form1]\r\nlastyear=1999\r\n", 42));
    SettingsStore store;
    EXPECT_EQ(store.ReadIntegerSetting("lastyear", 2000), 2000);
    store.WriteIntegerSetting("lastyear", 2024);
    EXPECT_EQ(store.ReadIntegerSetting("lastyear", 2000), 2024);
    store.WriteIntegerSetting("lastday", 6);
    EXPECT_EQ(store.ReadIntegerSetting("lastyear", 2000), 2024);
    EXPECT_EQ(store.ReadIntegerSetting("lastday", 1), 6);
}
