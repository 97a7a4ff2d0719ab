// What the command line does when the disk fails it: a full disk or a
// read-only directory while a badge list or the settings file is replaced,
// chat logs and badge lists that cannot be read, badge databases that are no
// database or lack a column, and chat logs far larger than memory should
// hold. Each run is a real process; a hang ends it by an alarm.
#include "support/ChildProcess.h"
#include "support/PrivateMounts.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

using namespace hl::test;
namespace fs = std::filesystem;
using V = std::vector<std::string>;

namespace {

ChildResult Cli(const std::string& directory, const V& args, bool dropRoot = false)
{
    ChildOptions options;
    options.directory = directory;
    // A hang fails the test well before ctest gives up on it; a loaded
    // machine reading two gigabytes is no hang.
    options.timeoutSeconds = 300;
    if (dropRoot)
        options.beforeExec = DropRootInChild;
    return RunChild(HONORLEDGER_CLI, args, options);
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

std::string BadgeLine(const std::string& key) { return ChatLine("Congratulations! You earned the " + key + " badge."); }

// ---------------------------------------------------------------------------
// A full disk and a read-only directory.

enum class WriteFault { FullDisk, ReadOnly };

void PrintTo(WriteFault fault, std::ostream* out)
{
    *out << (fault == WriteFault::FullDisk ? "full disk" : "read-only");
}

class WriteFaultTest : public ::testing::TestWithParam<WriteFault> {
protected:
    void SetUp() override
    {
        work = ws.Root() / "work";
        fs::create_directories(work);
        if (GetParam() == WriteFault::FullDisk) {
            if (!PrivateMountsAvailable())
                GTEST_SKIP() << "a small file system needs the right to mount (root)";
            mount.emplace(ScopedMount::SmallFileSystem(work.string(), 256 * 1024));
        }
        ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""}});
        fs::copy_file(ws.Root() / "default.sqlite", work / "default.sqlite");
        fs::create_directories(work / "Out");
        WriteFile(work / "Out/Rex.txt", "Old Medal\r\n");
        WriteFile(work / "Out/Zed.txt", "Zeta\r\n");
        WriteFile(work / "honorledger.ini", "; kept by hand\r\n[TApplication.Form1]\r\nlastyear=2019\r\n");
        // Rex earns enough badges that the new list needs more than the one
        // page left free on the full disk: its write fails half-way.
        std::vector<std::string> lines{ChatLine("Welcome to City of Heroes, Rex"), BadgeLine("Alpha")};
        for (int i = 0; i < 200; ++i)
            lines.push_back(BadgeLine("Badge number " + std::to_string(i) + " of a long series of badges"));
        WriteFile(work / "chat.txt", CrLf(lines));

        if (GetParam() == WriteFault::FullDisk) {
            FillDiskButOnePage();
        } else if (PrivateMountsAvailable()) {
            mount.emplace(ScopedMount::ReadOnly(work.string()));
        } else {
            fs::permissions(work, fs::perms::owner_write, fs::perm_options::remove);
            fs::permissions(work / "Out", fs::perms::owner_write, fs::perm_options::remove);
        }
        before = SnapshotFiles(work);
    }

    // Writes a page of filler; false when the disk is full.
    bool AddFiller()
    {
        const std::string page(4096, 'f');
        const std::string name = (work / ("filler-" + std::to_string(fillers))).string();
        int fd = open(name.c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0)
            return false;
        const bool written = write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size());
        close(fd);
        if (!written) {
            fs::remove(name);
            return false;
        }
        ++fillers;
        return true;
    }

    void FillDiskButOnePage()
    {
        while (AddFiller()) {
        }
        fs::remove(work / ("filler-" + std::to_string(--fillers)));
    }

    void LiftFault()
    {
        if (GetParam() == WriteFault::FullDisk) {
            while (fillers > 0)
                fs::remove(work / ("filler-" + std::to_string(--fillers)));
        } else if (mount) {
            mount.reset();
        } else {
            fs::permissions(work, fs::perms::owner_write, fs::perm_options::add);
            fs::permissions(work / "Out", fs::perms::owner_write, fs::perm_options::add);
        }
    }

    TestWorkspace ws;
    fs::path work;
    std::optional<ScopedMount> mount;
    int fillers = 0;
    std::map<std::string, std::string> before;
};

} // namespace

TEST_P(WriteFaultTest, GivesUnableToCreateFileAndKeepsEveryFile)
{
    ChildResult r = Cli(work.string(), {"--output-dir", "Out", "parse", "chat.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Unable to create file \"Out/Rex.txt\"\n");

    if (GetParam() == WriteFault::FullDisk) {
        // The list's write stopped half-way at the one free page; the small
        // settings file needs that page too.
        ASSERT_TRUE(AddFiller());
        before = SnapshotFiles(work);
    }
    r = Cli(work.string(), {"options", "--chatlog-dir", "Out"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Unable to create file \"honorledger.ini\"\n");

    // Every list and the settings file as they were; no temporary file left.
    EXPECT_EQ(SnapshotFiles(work), before);

    // Without the fault the same commands write both files.
    LiftFault();
    r = Cli(work.string(), {"--output-dir", "Out", "parse", "chat.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ws.Read("work/Out/Rex.txt").substr(0, 13), "Alpha Medal\r\n");
    r = Cli(work.string(), {"options", "--chatlog-dir", "Out"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ws.Read("work/honorledger.ini").substr(0, 36), "; kept by hand\r\n[TApplication.Form1]");
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFaultTest, ::testing::Values(WriteFault::FullDisk, WriteFault::ReadOnly),
                         [](const auto& info) {
                             return info.param == WriteFault::FullDisk ? std::string("FullDisk")
                                                                       : std::string("ReadOnlyDirectory");
                         });

// ---------------------------------------------------------------------------
// Files that cannot be read.

TEST(UnreadableFiles, AChatLogOrBadgeListThatCannotBeReadIsAnErrorAndNothingIsWritten)
{
    struct Case {
        const char* what;
        std::function<void(TestWorkspace&)> spoil;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"chat log gone", [](TestWorkspace& ws) { fs::remove(ws.Path("chat.txt")); },
         "Unable to open file \"chat.txt\"\n"},
        {"chat log without read rights", [](TestWorkspace& ws) { chmod(ws.Path("chat.txt").c_str(), 0); },
         "Unable to open file \"chat.txt\"\n"},
        // A pipe that nobody writes to would block the import for ever.
        {"chat log is a pipe",
         [](TestWorkspace& ws) {
             fs::remove(ws.Path("chat.txt"));
             mkfifo(ws.Path("chat.txt").c_str(), 0666);
         },
         "Unable to open file \"chat.txt\"\n"},
        {"chat log is a directory",
         [](TestWorkspace& ws) {
             fs::remove(ws.Path("chat.txt"));
             ws.MakeDirectory("chat.txt");
         },
         "Unable to open file \"chat.txt\"\n"},
        {"badge list without read rights", [](TestWorkspace& ws) { chmod(ws.Path("Out/Rex.txt").c_str(), 0); },
         "Unable to open file \"Out/Rex.txt\"\n"},
    };
    for (const Case& c : cases) {
        TestWorkspace ws;
        ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""}});
        ws.Write("Out/Rex.txt", "Old Medal\r\n");
        // Writable for anyone, so that nothing but the program keeps the
        // list from being replaced.
        fs::permissions(ws.Root() / "Out", fs::perms::all);
        ws.Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex"), BadgeLine("Alpha")}));
        c.spoil(ws);

        ChildResult r = Cli(ws.Root().string(), {"--output-dir", "Out", "parse", "chat.txt"}, /*dropRoot=*/true);
        EXPECT_EQ(r.signal, 0) << c.what;
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.err, c.error) << c.what;
        EXPECT_EQ(r.out, "") << c.what;
        chmod(ws.Path("Out/Rex.txt").c_str(), 0644);
        EXPECT_EQ(ws.Read("Out/Rex.txt"), "Old Medal\r\n") << c.what;
        EXPECT_EQ(SnapshotFiles(ws.Root() / "Out").size(), 1u) << c.what;
    }
}

// ---------------------------------------------------------------------------
// Badge databases that are no database, or lack what the statements read.

TEST(BrokenBadgeDatabase, EveryCommandThatNeedsWhatIsMissingStopsWithSQLitesMessage)
{
    // The columns of the table, or (without columns) the raw bytes of the file.
    struct Case {
        const char* what;
        std::string file;
        std::string columns;
        // Commands that must fail with `error`; the others succeed.
        std::vector<V> failing;
        std::string error;
        bool pipe = false;   // a named pipe instead of a file
    };
    const V parse{"--output-dir", "Out", "parse", "chat.txt"};
    const V report{"report", "Out/Rex.txt"};
    const V exploration{"missing", "Out/Rex.txt", "Exploration"};
    const V accolades{"missing", "Out/Rex.txt", "Accolade"};
    const std::string allColumns = "Badge, DisplayName, Type, Description, Notes, X, Y, Z";
    const std::vector<Case> cases = {
        {"text, not a database", std::string("This is no database.\0\x01\xff", 23), "",
         {parse, report, exploration, accolades}, "file is not a database"},
        {"an empty file", "", "", {parse, report, exploration, accolades}, "no such table: badges"},
        {"no DisplayName column", "", "Badge, Type, Description, Notes, X, Y, Z",
         {parse, report, exploration, accolades}, "no such column: DisplayName"},
        {"no Type column", "", "Badge, DisplayName, Description, Notes, X, Y, Z", {report, exploration, accolades},
         "no such column: Type"},
        {"no X column", "", "Badge, DisplayName, Type, Description, Notes, Y, Z", {exploration}, "no such column: X"},
        {"no Notes column", "", "Badge, DisplayName, Type, Description, X, Y, Z", {exploration, accolades},
         "no such column: Notes"},
        // SQLite would wait for a writer for ever.
        {"a pipe", "", "", {parse, report, exploration, accolades},
         "Unable to open badge database \"./default.sqlite\": not a file", true},
    };
    // An Exploration badge and an Accolade that requires it, in the columns
    // the table has.
    const std::map<std::string, std::pair<std::string, std::string>> values = {
        {"Badge", {"'Alpha'", "'Hero'"}},          {"DisplayName", {"'Alpha Medal'", "'Hero Accolade'"}},
        {"Type", {"'Exploration'", "'Accolade'"}}, {"Description", {"'Atlas Park'", "'Earn it'"}},
        {"Notes", {"'By the statue'", "'Alpha'"}}, {"X", {"1", "1"}},
        {"Y", {"2", "2"}},                         {"Z", {"3", "3"}}};
    for (const Case& c : cases) {
        TestWorkspace ws;
        if (c.pipe) {
            ASSERT_EQ(mkfifo(ws.Path("default.sqlite").c_str(), 0644), 0);
        } else if (c.columns.empty()) {
            ws.Write("default.sqlite", c.file);
        } else {
            std::string first, second;
            for (size_t start = 0; start < c.columns.size();) {
                size_t end = std::min(c.columns.find(", ", start), c.columns.size());
                const auto& pair = values.at(c.columns.substr(start, end - start));
                first += (first.empty() ? "" : ",") + pair.first;
                second += (second.empty() ? "" : ",") + pair.second;
                start = end + 2;
            }
            const std::string sql = "create table badges (" + c.columns + "); insert into badges values (" + first
                                    + "), (" + second + ");";
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(ws.Path("default.sqlite").c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
            sqlite3_close(db);
        }
        ws.Write("Out/Rex.txt", "Old Medal\r\n");
        ws.Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex"), BadgeLine("Alpha")}));
        const std::string database = c.pipe ? "" : ws.Read("default.sqlite");

        for (const V& args : {parse, report, exploration, accolades}) {
            const bool fails = std::find(c.failing.begin(), c.failing.end(), args) != c.failing.end();
            ChildResult r = Cli(ws.Root().string(), args);
            EXPECT_EQ(r.signal, 0) << c.what << ": " << args.back();
            EXPECT_EQ(r.status, fails ? 1 : 0) << c.what << ": " << args[args.size() - 2] << " " << args.back();
            EXPECT_EQ(r.err, fails ? c.error + "\n" : "") << c.what << ": " << args.back();
        }
        // A failing lookup stops the import before Rex's list is written;
        // the database is only ever read.
        const bool parseFails = std::find(c.failing.begin(), c.failing.end(), parse) != c.failing.end();
        EXPECT_EQ(ws.Read("Out/Rex.txt"), parseFails ? "Old Medal\r\n" : "Alpha Medal\r\nOld Medal\r\n") << c.what;
        if (!c.pipe) {
            EXPECT_EQ(ws.Read("default.sqlite"), database) << c.what;
        }
    }
}

// ---------------------------------------------------------------------------
// Chat logs larger than memory should hold.

namespace {

#ifdef HONORLEDGER_SANITIZED
constexpr bool Sanitized = true;   // the sanitizers' own memory hides the program's
#else
constexpr bool Sanitized = false;
#endif

constexpr long MemoryAllowanceKilobytes = 64 * 1024;

// A chat log of `size` bytes: `head`, a line of zero bytes (a hole the
// file system stores as nothing), then `tail` at the very end.
void WriteHollowLog(const std::string& path, const std::string& head, const std::string& tail, off_t size)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
    ASSERT_EQ(ftruncate(fd, size), 0);
    ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), size - static_cast<off_t>(tail.size())),
              static_cast<ssize_t>(tail.size()));
    close(fd);
}

class LargeChatLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (Sanitized)
            GTEST_SKIP() << "peak memory is measured in the build without sanitizers";
        ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""}, {"Beta", "Beta Medal", "History", "", ""}});
        ws.MakeDirectory("Out");
        // What the program needs for a chat log of two lines.
        ws.Write("small.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex"), BadgeLine("Alpha")}));
        ChildResult small = Cli(ws.Root().string(), {"--output-dir", "Out", "parse", "small.txt"});
        ASSERT_EQ(small.status, 0) << small.err;
        baselineKilobytes = small.peakKilobytes;
        fs::remove(ws.Path("Out/Rex.txt"));
    }

    TestWorkspace ws;
    long baselineKilobytes = 0;
};

} // namespace

TEST_F(LargeChatLogTest, TwoGigabytesInOneLineAreReadInLittleMemory)
{
    const off_t size = off_t(2) << 30;
    // A run of zero bytes (what a crash leaves) between real lines is passed
    // over; behind a login marker it ends the login line, whose name is then
    // empty: never a name of two gigabytes held in memory. (Long lines of
    // text are refused: HostileInputTest.)
    struct Case {
        std::string head;
        int status;
        std::string err;
        std::string list;
    };
    const std::vector<Case> cases = {
        {CrLf({ChatLine("Welcome to City of Heroes, Rex"), BadgeLine("Alpha")}), 0, "",
         "Alpha Medal\r\nBeta Medal\r\n"},
        {CrLf({ChatLine("Welcome to City of Heroes, Rex")}) + ChatLine("Welcome to City of Heroes, "), 0, "", ""},
    };
    for (const Case& c : cases) {
        WriteHollowLog(ws.Path("big.txt"), c.head, "\r\n" + BadgeLine("Beta") + "\r\n", size);
        ASSERT_EQ(fs::file_size(ws.Path("big.txt")), static_cast<uintmax_t>(size));
        ChildResult r = Cli(ws.Root().string(), {"--output-dir", "Out", "parse", "big.txt"});
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(ws.Read("Out/Rex.txt"), c.list);
        EXPECT_LE(r.peakKilobytes, baselineKilobytes + MemoryAllowanceKilobytes);
        std::cout << "[ memory   ] 2 GiB chat log: peak " << r.peakKilobytes << " KiB, two-line log "
                  << baselineKilobytes << " KiB\n";
        fs::remove(ws.Path("big.txt"));
        fs::remove(ws.Path("Out/Rex.txt"));
    }
    // The character of the empty name got the badge after the zero bytes.
    EXPECT_EQ(ws.Read("Out/.txt"), "Beta Medal\r\n");
}

TEST_F(LargeChatLogTest, AChatLogOfOrdinaryLinesIsStreamed)
{
    // More than the memory allowance, so reading it whole would show.
    const size_t size = 96u << 20;
    {
        std::ofstream out(ws.Path("many.txt"), std::ios::binary);
        out << CrLf({ChatLine("Welcome to City of Heroes, Rex")});
        const std::string chat = CrLf({ChatLine("[Local] Someone: any team for the Positron task force?")});
        size_t written = 0;
        for (size_t i = 0; written < size; ++i) {
            const std::string line =
                i % 100000 == 99999 ? CrLf({BadgeLine((i / 100000) % 2 ? "Beta" : "Alpha")}) : chat;
            out << line;
            written += line.size();
        }
    }
    ChildResult r = Cli(ws.Root().string(), {"--output-dir", "Out", "parse", "many.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\nBeta Medal\r\n");
    EXPECT_LE(r.peakKilobytes, baselineKilobytes + MemoryAllowanceKilobytes);
    std::cout << "[ memory   ] 96 MiB chat log: peak " << r.peakKilobytes << " KiB\n";
}
