// honorledger-cli installed with its badge database (PREFIX/bin beside
// PREFIX/share/honorledger): started in a folder without default.sqlite it
// works in the per-user folder, made on first start; a relative FILE or DIR
// is still taken from the folder it was started in. A folder that holds
// default.sqlite is worked in as before. POSIX only.
#include "support/ChildProcess.h"
#include "support/TestWorkspace.h"

#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

using namespace hl::test;
namespace fs = std::filesystem;

namespace {

class WorkingFolderCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(ws.Root() / "prefix/bin");
        fs::create_directories(ws.Root() / "prefix/share/honorledger");
        fs::copy_file(HONORLEDGER_CLI, ws.Root() / "prefix/bin/honorledger-cli");
        fs::copy_file(HONORLEDGER_SHIPPED_DATABASE, ws.Root() / "prefix/share/honorledger/default.sqlite");
        ws.MakeDirectory("start");
        ws.MakeDirectory("home");
    }

    // The installed program in `folder` (of the workspace), HOME the
    // workspace's home/ and no XDG_DATA_HOME.
    ChildResult Run(const std::vector<std::string>& args, const std::string& folder = "start",
                    bool asNobody = false)
    {
        ChildOptions options;
        options.directory = ws.Path(folder);
        const std::string home = ws.Path("home");
        options.beforeExec = [home, asNobody] {
            setenv("HOME", home.c_str(), 1);
            unsetenv("XDG_DATA_HOME");
            if (asNobody)
                DropRootInChild();
        };
        return RunChild(ws.Path("prefix/bin/honorledger-cli"), args, options);
    }

    std::string PerUser(const std::string& name = "") const
    {
        return ws.Path("home/.local/share/honorledger") + (name.empty() ? "" : "/" + name);
    }

    // What the program might touch: the home and start folders, the installation.
    std::vector<std::map<std::string, std::string>> Snapshot() const
    {
        return {SnapshotFiles(ws.Root() / "home"), SnapshotFiles(ws.Root() / "start"),
                SnapshotFiles(ws.Root() / "prefix/share")};
    }

    TestWorkspace ws;
};

} // namespace

TEST_F(WorkingFolderCommandTest, AnEmptyHomeGetsThePerUserFolderWithTheDatabaseAndTheSettings)
{
    ChildResult roster = Run({"roster"});
    EXPECT_EQ(roster.status, 0) << roster.err;
    EXPECT_EQ(roster.err, "");
    EXPECT_EQ(ws.Read("home/.local/share/honorledger/default.sqlite"),
              ws.Read("prefix/share/honorledger/default.sqlite"));
    // No list yet; the last row gives the database's badges of each type.
    EXPECT_NE(roster.out.find("Exploration"), std::string::npos) << roster.out;

    // The stored directories: an empty text is the per-user folder; a
    // relative one given on the command line is taken from the start folder.
    ws.MakeDirectory("start/Out");
    ChildResult options = Run({"options", "--output-dir", "Out"});
    EXPECT_EQ(options.status, 0) << options.err;
    EXPECT_EQ(options.out, "ChatLogDirectory=" + PerUser() + "\nOutputDirectory=" + ws.Path("start/Out") + "\n");
    EXPECT_TRUE(ws.Exists("home/.local/share/honorledger/" + std::string(hl::SettingsFileName)));
    EXPECT_FALSE(ws.Exists("start/" + std::string(hl::SettingsFileName)));
    EXPECT_FALSE(ws.Exists("start/default.sqlite"));

    // A FILE relative to the start folder.
    ws.Write("start/log.txt", CrLf({ChatLine("Welcome to City of Heroes, Dr Who")}));
    ChildResult parse = Run({"parse", "log.txt"});
    EXPECT_EQ(parse.status, 0) << parse.err;
    EXPECT_TRUE(ws.Exists("start/Out/Dr Who.txt")) << parse.out;
    ChildResult report = Run({"report", "Out/Dr Who.txt"});
    EXPECT_EQ(report.status, 0) << report.err;
}

TEST_F(WorkingFolderCommandTest, AFolderWithTheDatabaseIsWorkedInAsBefore)
{
    ws.Write("start/default.sqlite", ws.Read("prefix/share/honorledger/default.sqlite"));
    ws.MakeDirectory("start/Out");
    ChildResult options = Run({"options", "--output-dir", "Out"});
    EXPECT_EQ(options.status, 0) << options.err;
    EXPECT_EQ(options.out, "ChatLogDirectory=" + ws.Path("start") + "\nOutputDirectory=Out\n");
    EXPECT_TRUE(ws.Exists("start/" + std::string(hl::SettingsFileName)));
    EXPECT_FALSE(ws.Exists("home/.local"));
}

TEST_F(WorkingFolderCommandTest, APlayersChangedDatabaseIsKept)
{
    ASSERT_EQ(Run({"roster"}).status, 0);
    ws.Write("home/.local/share/honorledger/default.sqlite", "changed by the player");
    ChildResult roster = Run({"roster"});
    EXPECT_EQ(roster.status, 1);   // not a database: the command says so
    EXPECT_EQ(ws.Read("home/.local/share/honorledger/default.sqlite"), "changed by the player");
    EXPECT_FALSE(ws.Exists("home/.local/share/honorledger/default.sqlite.old"));
}

TEST_F(WorkingFolderCommandTest, AFolderThatCannotBeMadeIsOneErrorStatusOneAndNothingTouched)
{
    struct Case {
        const char* what;
        bool fileInTheWay;
        const char* reason;
    };
    const Case cases[] = {
        {"a file of that name", true, "a file of that name is in the way"},
        {"no permission", false, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fileInTheWay) {
            ws.Write("home/.local/share/honorledger", "a file");
        } else {
            fs::remove_all(ws.Root() / "home/.local");
            // Root is run as nobody for this; another user has the write
            // right taken away.
            fs::permissions(ws.Root() / "home", fs::perms::owner_write, fs::perm_options::remove);
        }
        const auto before = Snapshot();
        ChildResult r = Run({"roster"}, "start", !c.fileInTheWay);
        fs::permissions(ws.Root() / "home", fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Unable to create folder \"" + PerUser() + "\": " + c.reason + "\n");
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(fs::exists(ws.Root() / "home/.local"), c.fileInTheWay);

        // Help and version need no folder.
        ChildResult help = Run({"--help"}, "start", !c.fileInTheWay);
        EXPECT_EQ(help.status, 0) << help.err;
        EXPECT_EQ(Snapshot(), before);
        fs::remove_all(ws.Root() / "home/.local");
    }
}
