// Bind files along a route: the key names the game knows, the folder as
// the game sees it (and the folders a bind cannot name), and one file per
// stop, each setting its stop's waypoint and loading the next.
#include "places/RouteBinds.h"

#include <gtest/gtest.h>

using namespace hl;

// BindKeyName gives the key in capitals, or no value when it refuses the text.
TEST(RouteBindsTest, KeyNamesTheGameKnows)
{
    const std::vector<std::pair<std::string, std::string>> good{
        {"F9", "F9"},       {"f12", "F12"},           {"F1", "F1"},          {"a", "A"},
        {"7", "7"},         {"numpad5", "NUMPAD5"},   {"Shift+F9", "SHIFT+F9"}, {"ctrl+alt+K", "CTRL+ALT+K"},
        {"ALT+SHIFT+NUMPAD0", "ALT+SHIFT+NUMPAD0"}, {"decimal", "DECIMAL"}, {"NumpadEnter", "NUMPADENTER"},
    };
    for (const auto& [key, name] : good)
        EXPECT_EQ(BindKeyName(key).value_or("(refused)"), name) << key;
    // Function keys run from F1 to F12 without a leading zero, a modifier needs a key after it and
    // may not repeat, and blanks are not trimmed. A double quote or "$$" would break the bind
    // line, where they enclose and separate the commands.
    for (const char* bad : {"", "F0", "F13", "F09", "AB", "SHIFT+", "SHIFT+SHIFT+A", "CTRL-A", "NUMPAD10",
                            "F9 ", " F9", "?", "\"", "F9$$quit"})
        EXPECT_FALSE(BindKeyName(bad)) << bad;
}

TEST(RouteBindsTest, TheFolderAsTheGameSeesIt)
{
    struct Case {
        const char* folder;
        // Passed in, not taken from the platform, so both kinds of path are tested on any system.
        bool windows;
        const char* game;   // "" when refused
    };
    // Outside Windows, a folder under "drive_c" becomes a path on C: and any other goes under Z:,
    // Wine's usual drive for the root. The directory name must match whole, so "drive_cx" ends up
    // on Z:.
    const std::vector<Case> cases{
        {"C:\\binds", true, "C:\\binds"},
        {"D:/Games/binds", true, "D:\\Games\\binds"},
        {"C:\\", true, "C:\\"},
        {"/home/jo/.wine/drive_c/binds", false, "C:\\binds"},
        {"/home/jo/.wine/drive_c", false, "C:\\"},
        {"/home/jo/.wine/drive_c/Games/CoH/binds", false, "C:\\Games\\CoH\\binds"},
        {"/home/jo/drive_cx/binds", false, "Z:\\home\\jo\\drive_cx\\binds"},
        {"/tmp/binds", false, "Z:\\tmp\\binds"},
        {"C:\\Program Files\\binds", true, ""},
        {"/home/jo/.wine/drive_c/my binds", false, ""},
        {"/tmp/say\"what", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        std::string problem;
        const auto game = GameFolder(c.folder, c.windows, problem);
        // Looks at the first character: an empty string, meaning refusal, starts with the
        // terminating zero.
        if (*c.game) {
            EXPECT_EQ(game.value_or("(refused)"), c.game);
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_FALSE(game);
            EXPECT_NE(problem.find("choose a folder such as C:\\binds"), std::string::npos) << problem;
            // The message must name the actual obstacle: the double quote if the folder has one,
            // otherwise the space.
            EXPECT_NE(problem.find(std::string(c.folder).find('"') != std::string::npos ? "double quote" : "space"),
                      std::string::npos)
                << problem;
        }
    }
}

TEST(RouteBindsTest, OneFilePerStopEachLoadingTheNext)
{
    ZoneRoute route;
    route.zone = "Kings Row";
    // Only the points differ. The middle one has a negative fraction, to show how coordinates are
    // written.
    for (const Point& p : {Point{1, 2, 3}, Point{-10.5, 0, 400}, Point{7, 8, 9}})
        route.route.push_back({Stop{"A", "Exploration", Place{"Kings Row", p, "badge", {}, {}}, {}}, 0, 0});
    const auto files = RouteBindFiles(route, "C:\\binds", "SHIFT+F9");
    // Three stops give four files, the last being the end file. The check is fatal because the
    // lines below index up to files[3].
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].name, "route-01.txt");
    // One key press sets the waypoint and loads the next file, which binds the same key anew, so
    // repeated presses walk the route.
    EXPECT_EQ(files[0].content, "SHIFT+F9 \"thumbtack 1 2 3$$bind_load_file C:\\binds\\route-02.txt\"\r\n");
    EXPECT_EQ(files[1].name, "route-02.txt");
    EXPECT_EQ(files[1].content, "SHIFT+F9 \"thumbtack -10.5 0 400$$bind_load_file C:\\binds\\route-03.txt\"\r\n");
    EXPECT_EQ(files[2].content, "SHIFT+F9 \"thumbtack 7 8 9$$bind_load_file C:\\binds\\route-end.txt\"\r\n");
    EXPECT_EQ(files[3].name, "route-end.txt");
    // The end file loads nothing further, so the chain stops here instead of starting over.
    EXPECT_EQ(files[3].content, "SHIFT+F9 \"nop\"\r\n");
    // A folder at a drive's root is not named with two backslashes.
    EXPECT_EQ(RouteBindFiles(route, "C:\\", "F9")[0].content,
              "F9 \"thumbtack 1 2 3$$bind_load_file C:\\route-02.txt\"\r\n");
    // Without stops there is no end file either.
    EXPECT_TRUE(RouteBindFiles(ZoneRoute{}, "C:\\binds", "F9").empty());
}
