// The folder the programs work in: the working folder when it holds the
// badge database, else (for an installed program) the per-user folder, made
// on first start with a copy of the installed database that is refreshed
// when older and never overwritten once the player changed it.
#include "host/EngineError.h"
#include "settings/WorkingFolder.h"
#include "support/TestWorkspace.h"
#include "text/FileSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

using namespace hl;
using hl::test::TestWorkspace;
namespace fs = std::filesystem;

namespace {

// Relative to a test's workspace: ws.Write takes it as it is, while the functions under test get
// it through ws.Path.
constexpr const char* Installed = "prefix/share/honorledger/default.sqlite";

// One row of the choice table. The two variables are optional because unset (nullopt) and set to
// an empty string are separate inputs, each with its own row.
struct ChoiceCase {
    const char* what;
    bool databaseInWorkingFolder;
    bool installed;
    std::optional<std::string> xdgDataHome;   // relative to the workspace when it does not start with '/'
    std::optional<std::string> home;
    const char* expectedFolder;               // "" : the working folder as it is
};

// Moves an absolute value under the workspace and passes the others on unchanged: "/data" becomes
// the workspace's data folder, while nullopt, "" and the relative "data" reach ChooseWorkingFolder
// just as the row states them. The null and empty checks must come first, since the last condition
// reads the first character.
std::optional<std::string> InWorkspace(const TestWorkspace& ws, const std::optional<std::string>& path)
{
    if (!path || path->empty() || (*path)[0] != '/')
        return path;
    return ws.Path(path->substr(1));
}

} // namespace

TEST(ChooseWorkingFolder, TheWorkingFolderWithTheDatabaseElseThePerUserFolderOfAnInstalledProgram)
{
    // The first three rows end in the working folder, either because it holds the database or
    // because none is installed. The others get past both conditions and differ only in
    // XDG_DATA_HOME: "/data" gives data/honorledger, while unset, empty or relative falls back to
    // .local/share/honorledger under HOME.
    const ChoiceCase cases[] = {
        {"database in the working folder", true, true, "/data", "/home", ""},
        {"database in the working folder, no installed one", true, false, "/data", "/home", ""},
        {"no database here, none installed (run from the build folder)", false, false, "/data", "/home", ""},
        {"installed, XDG_DATA_HOME set", false, true, "/data", "/home", "data/honorledger"},
        {"installed, XDG_DATA_HOME unset", false, true, std::nullopt, "/home", "home/.local/share/honorledger"},
        {"installed, XDG_DATA_HOME empty", false, true, "", "/home", "home/.local/share/honorledger"},
        {"installed, XDG_DATA_HOME relative (ignored)", false, true, "data", "/home",
         "home/.local/share/honorledger"},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new workspace for each row, so the databases written for one row cannot decide the
        // next.
        TestWorkspace ws;
        // Rows without a database here write nothing into "run", so it is made on its own.
        ws.MakeDirectory("run");
        if (c.databaseInWorkingFolder)
            ws.Write("run/default.sqlite", "db");
        if (c.installed)
            ws.Write(Installed, "installed");
        const WorkingFolder choice = ChooseWorkingFolder(ws.Path("run"), ws.Path(Installed),
                                                         {InWorkspace(ws, c.xdgDataHome), InWorkspace(ws, c.home)});
        // The dereference looks at the first character: an expected "" ends at once, and then both
        // the folder and the installed database must come back empty. A per-user choice must fill
        // in both.
        EXPECT_EQ(choice.folder, *c.expectedFolder ? ws.Path(c.expectedFolder) : "");
        EXPECT_EQ(choice.installedDatabase, *c.expectedFolder ? ws.Path(Installed) : "");
        EXPECT_FALSE(ws.Exists("data")) << "the choice makes nothing";
        EXPECT_FALSE(ws.Exists("home/.local"));
    }
    // An empty installed path (the Windows program, a program without one).
    TestWorkspace ws;
    // The workspace root holds no database here and both variables are set, so the empty installed
    // path alone rules out the per-user folder.
    EXPECT_FALSE(ChooseWorkingFolder(ws.Path(""), "", {"/x", "/y"}).PerUser());
}

TEST(ChooseWorkingFolder, NeitherXdgDataHomeNorHomeIsAnError)
{
    TestWorkspace ws;
    // Without an installed database the choice would be the working folder, and the two variables
    // would not matter.
    ws.Write(Installed, "installed");
    try {
        ChooseWorkingFolder(ws.Path(""), ws.Path(Installed), {std::nullopt, std::nullopt});
        FAIL() << "no error";
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "No folder for Honor Ledger's files: neither XDG_DATA_HOME nor HOME is set");
    }
}

namespace {

// The state of the per-user copy before the start. Older and Same get the same old time and differ
// only in content.
enum class Copy { None, Older, Changed, Same };

struct PrepareCase {
    const char* what;
    Copy before;
    DatabaseCopy outcome;
    const char* database;      // default.sqlite afterwards
    const char* oldDatabase;   // default.sqlite.old afterwards, nullptr: none
};

// Sets the last write time, which the tests use to place a copy before or after the installed
// database.
void SetChanged(const std::string& path, fs::file_time_type when) { fs::last_write_time(ToFsPath(path), when); }

} // namespace

TEST(PrepareWorkingFolder, MadeOnFirstStartRefreshedWhenOlderNeverOverwrittenWhenChanged)
{
    const PrepareCase cases[] = {
        {"first start: folder and parents made, database copied", Copy::None, DatabaseCopy::Made, "v2", nullptr},
        {"an older copy: replaced, kept as .old", Copy::Older, DatabaseCopy::Refreshed, "v2", "v1"},
        {"a copy changed after the installed one: left alone", Copy::Changed, DatabaseCopy::KeptChanged, "mine",
         nullptr},
        {"the same database, whatever its time: left alone", Copy::Same, DatabaseCopy::Same, "v2", nullptr},
    };
    for (const PrepareCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorkspace ws;
        ws.Write(Installed, "v2");
        // Two days back leaves room on both sides: a copy dated 30 days earlier is older, and one
        // written during the test is newer.
        const auto installedTime = fs::file_time_type::clock::now() - std::chrono::hours(48);
        SetChanged(ws.Path(Installed), installedTime);
        const std::string folder = ws.Path("data/honorledger");
        const std::string copy = ws.Path("data/honorledger/default.sqlite");
        switch (c.before) {
        case Copy::None:
            break;
        case Copy::Older:
            ws.Write("data/honorledger/default.sqlite", "v1");
            SetChanged(copy, installedTime - std::chrono::hours(24 * 30));
            break;
        case Copy::Changed:
            ws.Write("data/honorledger/default.sqlite", "mine");
            // The time is left at the moment of writing, about 48 hours after the installed one,
            // which makes this a copy the player changed.
            break;
        case Copy::Same:
            ws.Write("data/honorledger/default.sqlite", "v2");
            // As old as in the Older case, so only the equal content "v2" can keep it from being
            // refreshed.
            SetChanged(copy, installedTime - std::chrono::hours(24 * 30));
            break;
        }
        EXPECT_EQ(PrepareWorkingFolder({folder, ws.Path(Installed)}), c.outcome);
        EXPECT_TRUE(DirectoryExists(folder));
        EXPECT_EQ(ws.Read("data/honorledger/default.sqlite"), c.database);
        if (c.oldDatabase)
            EXPECT_EQ(ws.Read("data/honorledger/default.sqlite.old"), c.oldDatabase);
        else
            EXPECT_FALSE(ws.Exists("data/honorledger/default.sqlite.old"));
        if (c.outcome == DatabaseCopy::Made || c.outcome == DatabaseCopy::Refreshed) {
            // The copy carries the installed one's time (as cp -p), so a
            // second start finds it the same and a later release newer.
            EXPECT_EQ(fs::last_write_time(copy), fs::last_write_time(ToFsPath(ws.Path(Installed))));
            EXPECT_EQ(PrepareWorkingFolder({folder, ws.Path(Installed)}), DatabaseCopy::Same);
        }
        // Only the database (and its .old) in the folder: no temporary file left.
        int files = 0;
        for (const auto& entry : fs::directory_iterator(ToFsPath(folder))) {
            ++files;
            // rfind with position 0 tests for a prefix, so default.sqlite.old passes as well; the
            // count below then tells whether the .old file belongs there.
            EXPECT_EQ(entry.path().filename().string().rfind("default.sqlite", 0), 0u) << entry.path();
        }
        EXPECT_EQ(files, c.oldDatabase ? 2 : 1);
    }
}

TEST(PrepareWorkingFolder, AChangedCopyIsReplacedByALaterReleaseAndKeptAsOld)
{
    TestWorkspace ws;
    ws.Write("data/honorledger/default.sqlite", "mine");
    // The change is a day old and the installed file is written now, so the installed one is
    // newer. In the Changed row above the order is reversed and the same content "mine" stays.
    SetChanged(ws.Path("data/honorledger/default.sqlite"), fs::file_time_type::clock::now() - std::chrono::hours(24));
    ws.Write(Installed, "v3");   // installed after the change
    EXPECT_EQ(PrepareWorkingFolder({ws.Path("data/honorledger"), ws.Path(Installed)}), DatabaseCopy::Refreshed);
    EXPECT_EQ(ws.Read("data/honorledger/default.sqlite"), "v3");
    EXPECT_EQ(ws.Read("data/honorledger/default.sqlite.old"), "mine");
}

TEST(PrepareWorkingFolder, AFolderThatCannotBeMadeIsOneErrorNamingItAndNothingIsTouched)
{
    struct Case {
        const char* what;
        const char* fileInTheWay;
        const char* reason;
    };
    // The "@" stands for the workspace root, which is known only at run time. The second reason
    // names the blocking parent, not the folder that was asked for.
    const Case cases[] = {
        {"a file of the folder's name", "data/honorledger", "a file of that name is in the way"},
        {"a file in place of a parent", "data", "the file \"@/data\" is in the way"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorkspace ws;
        ws.Write(Installed, "v2");
        ws.Write(c.fileInTheWay, "a file");
        // Taken after both files are written, so the comparison at the end covers the installed
        // database and the file in the way, and would also show a file left behind.
        const auto before = hl::test::SnapshotFiles(ws.Root());
        const std::string folder = ws.Path("data/honorledger");
        std::string reason = c.reason;
        // The first row has no "@", so its reason stays as written.
        if (const auto at = reason.find('@'); at != std::string::npos)
            reason.replace(at, 1, FromFsPath(ws.Root()));
        try {
            PrepareWorkingFolder({folder, ws.Path(Installed)});
            FAIL() << "no error";
        } catch (const EngineError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to create folder \"" + folder + "\": " + reason);
        }
        EXPECT_EQ(hl::test::SnapshotFiles(ws.Root()), before);
    }
}

TEST(EnterWorkingFolder, APerUserFolderBecomesTheWorkingFolderTheWorkingFolderAsItIsStays)
{
    TestWorkspace ws;
    ws.Write(Installed, "v2");
    // An empty choice means the working folder as it is: the current folder must still be the
    // workspace root, and no per-user folder may appear.
    EnterWorkingFolder({});
    EXPECT_EQ(fs::current_path(), ws.Root());
    EXPECT_FALSE(ws.Exists("data"));

    // The folder does not exist yet, so entering it includes making it and copying the database.
    EnterWorkingFolder({ws.Path("data/honorledger"), ws.Path(Installed)});
    EXPECT_EQ(fs::current_path(), ws.Root() / "data" / "honorledger");
    // The relative name is looked up in the current folder, so this reads the copy through the
    // folder change itself.
    EXPECT_EQ(ReadWholeFile("default.sqlite"), "v2");
}
