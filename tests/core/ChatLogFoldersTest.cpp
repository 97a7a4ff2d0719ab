// Finding the game's chat log folders in fake install trees: both account
// layouts, newest chat log first, folders without chat logs passed over, and
// the usual install folders inside wine prefixes and on Windows.
#include "chatlog/ChatLogFolders.h"
#include "support/TestWorkspace.h"
#include "text/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

using namespace hl;

namespace {

class ChatLogFoldersTest : public ::testing::Test {
protected:
    // A chat log `name` in `folder`, changed `daysAgo` days ago.
    void Log(const std::string& folder, const std::string& name, int daysAgo) const
    {
        ws.Write(folder + "/" + name, "x");
        std::filesystem::last_write_time(ToFsPath(ws.Path(folder + "/" + name)),
                                         std::filesystem::file_time_type::clock::now()
                                             - std::chrono::hours(24 * daysAgo));
    }

    std::vector<std::string> Paths(const std::vector<ChatLogFolder>& found) const
    {
        std::vector<std::string> paths;
        for (const auto& folder : found)
            paths.push_back(folder.path);
        return paths;
    }

    test::TestWorkspace ws;
};

} // namespace

TEST_F(ChatLogFoldersTest, BothLayoutsNewestFirst)
{
    // The launcher's layout with two accounts, the older layout in another
    // game folder, and folders that look alike but hold no chat log.
    Log("Games/Homecoming/accounts/Hero/Logs", "chatlog 2026-12-01.txt", 16);
    Log("Games/Homecoming/accounts/Hero/Logs", "chatlog 2026-12-16.txt", 1);
    Log("Games/Homecoming/accounts/Villain/logs", "chatlog 2026-12-17.txt", 0);
    Log("Games/Old Game/Player/Logs", "ChatLog 2020-01-01.TXT", 2000);
    ws.Write("Games/Homecoming/accounts/Empty/Logs/notes.txt", "x");
    ws.Write("Games/Other/Stuff/Logs/server.log", "x");
    ws.Write("Games/Homecoming/accounts/Deep/Logs/sub/chatlog 2026-12-17.txt", "x");
    ws.MakeDirectory("Program Files/Nothing/Here");

    const auto found = FindChatLogFolders({ws.Path("Games"), ws.Path("Program Files"), ws.Path("Missing")});
    const std::vector<std::string> expected = {
        ToFsPath(ws.Path("Games/Homecoming/accounts/Villain/logs")).lexically_normal().string(),
        ToFsPath(ws.Path("Games/Homecoming/accounts/Hero/Logs")).lexically_normal().string(),
        ToFsPath(ws.Path("Games/Old Game/Player/Logs")).lexically_normal().string(),
    };
    std::vector<std::string> got;
    for (const auto& path : Paths(found))
        got.push_back(ToFsPath(path).lexically_normal().string());
    EXPECT_EQ(got, expected);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[1].logs, 2u);
    EXPECT_GT(found[0].newest, found[1].newest);
    EXPECT_GT(found[1].newest, found[2].newest);
    // One install folder given twice finds each folder once.
    EXPECT_EQ(FindChatLogFolders({ws.Path("Games"), ws.Path("Games")}).size(), 3u);
}

TEST_F(ChatLogFoldersTest, UsualInstallFolders)
{
    const struct {
        const char* made;    // below the fake home
        bool listed;
    } wine[] = {
        {".wine/drive_c/Program Files", true},
        {".wine/drive_c/Program Files (x86)", true},
        {".wine/drive_c/Games", true},
        {"Games/homecoming/drive_c/Games", true},
        {".local/share/bottles/bottles/CoH/drive_c/Program Files", true},
        {".PlayOnLinux/wineprefix/CoH/drive_c/Program Files", true},
        {".steam/steam/steamapps/compatdata/12345/pfx/drive_c/Program Files (x86)", true},
        {".wine/drive_c/windows", false},   // no install folder, but inside the drive's root
    };
    for (const auto& w : wine)
        ws.MakeDirectory(std::string("home/") + w.made);
    const std::vector<std::string> folders = WineInstallFolders(ws.Path("home"));
    // Paths compared as paths: the separators are the system's.
    const auto listed = [&](const std::string& path) {
        const auto wanted = ToFsPath(path).lexically_normal();
        return std::any_of(folders.begin(), folders.end(),
                           [&](const std::string& f) { return ToFsPath(f).lexically_normal() == wanted; });
    };
    for (const auto& w : wine)
        EXPECT_EQ(listed(ws.Path(std::string("home/") + w.made)), w.listed) << w.made;
    // The drives' roots are install folders too; nothing that does not exist.
    EXPECT_TRUE(listed(ws.Path("home/.wine/drive_c")));
    for (const auto& folder : folders)
        EXPECT_TRUE(DirectoryExists(folder)) << folder;

    ws.MakeDirectory("C/Program Files");
    ws.MakeDirectory("C/Games");
    ws.MakeDirectory("C/Users/me/AppData/Local/Programs");
    const auto windows = WindowsInstallFolders(ws.Path("C/Program Files"), ws.Path("C/Program Files (x86)"),
                                               ws.Path("C"), ws.Path("C/Users/me/AppData/Local"));
    const std::vector<std::string> expected = {
        ws.Path("C/Program Files"), WithTrailingSeparator(ws.Path("C")) + "Games",
        WithTrailingSeparator(ws.Path("C")), WithTrailingSeparator(ws.Path("C/Users/me/AppData/Local")) + "Programs"};
    EXPECT_EQ(windows, expected);
    EXPECT_TRUE(WindowsInstallFolders("", "", "", "").empty());
}
