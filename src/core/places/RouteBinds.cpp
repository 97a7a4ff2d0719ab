/*
 * Writes a route as a chain of small bind files for the game: each sets the waypoint of one stop
 * and loads the next file, which binds the same key again, so repeated presses walk through the
 * route. SaveRouteBinds checks the folder and the route, has GameFolder turn the folder into the
 * path the game sees, has RouteBindFiles make the contents and then writes them. The key goes into
 * the files as given, so callers should pass it through BindKeyName first.
 */
#include "places/RouteBinds.h"

#include "places/PlaceTables.h"
#include "text/FileSystem.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace hl {

namespace {

// Changes ASCII letters alone, so the result does not depend on the locale.
std::string Upper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// Expects upper case, with the modifiers already taken off.
bool PlainKey(const std::string& key)
{
    if (key.size() == 1)
        return (key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9');
    if (key.size() >= 2 && key[0] == 'F') {
        const std::string number = key.substr(1);
        // At most two digits and no leading zero: "F1" and "F12" pass, "F01" and "F123" do not.
        // This test also guarantees that stoi below gets digits it can convert; "F13" then fails
        // the range.
        if (number.size() > 2 || number[0] == '0' || !std::all_of(number.begin(), number.end(), ::isdigit))
            return false;
        const int n = std::stoi(number);
        return n >= 1 && n <= 12;
    }
    if (key.size() == 7 && key.rfind("NUMPAD", 0) == 0)
        return key[6] >= '0' && key[6] <= '9';
    static const std::array<std::string_view, 6> numpad{"DECIMAL", "ADD", "SUBTRACT", "MULTIPLY", "DIVIDE", "NUMPADENTER"};
    return std::find(numpad.begin(), numpad.end(), key) != numpad.end();
}

} // namespace

std::optional<std::string> BindKeyName(std::string_view key)
{
    std::string rest = Upper(key);
    std::string name;
    std::array<bool, 3> used{};
    static const std::array<std::string_view, 3> modifiers{"SHIFT+", "CTRL+", "ALT+"};
    // Takes modifiers off the front until a pass finds none, in whatever order they were typed.
    // For "ctrl+shift+f5" the first pass takes CTRL+, the second SHIFT+, and the third finds none
    // and leaves "F5"; the result is "CTRL+SHIFT+F5". A modifier given twice is refused.
    for (bool found = true; found;) {
        found = false;
        for (size_t i = 0; i < modifiers.size(); ++i)
            if (rest.rfind(modifiers[i], 0) == 0) {
                if (used[i])
                    return std::nullopt;
                used[i] = true;
                name += modifiers[i];
                rest.erase(0, modifiers[i].size());
                found = true;
            }
    }
    // What remains must be exactly one key, so "SHIFT+" alone, which leaves an empty rest, is
    // refused too.
    if (!PlainKey(rest))
        return std::nullopt;
    return name + rest;
}

// Fills `problem` just when it returns nothing. `folder` should be absolute, as a drive letter is
// put in front of it when not on Windows.
std::optional<std::string> GameFolder(const std::string& folder, bool windows, std::string& problem)
{
    std::string game;
    if (windows) {
        game = folder;
        std::replace(game.begin(), game.end(), '/', '\\');
    } else {
        std::string path = folder;
        const std::string driveC = "/drive_c";
        size_t at = std::string::npos;
        // Under Wine the folder drive_c is the game's C: drive. The last match that is a whole
        // path component counts: "/home/me/.wine/drive_c/binds" becomes "C:\binds", while
        // "/drive_cache" does not match because a letter follows.
        for (size_t from = 0; (from = path.find(driveC, from)) != std::string::npos; from += driveC.size())
            if (from + driveC.size() == path.size() || path[from + driveC.size()] == '/')
                at = from;
        if (at != std::string::npos) {
            std::string inside = path.substr(at + driveC.size());
            game = "C:" + (inside.empty() ? std::string("/") : inside);
        } else {
            // Outside drive_c the path is reached through Z:, which Wine by default maps to the
            // root of the file system.
            game = "Z:" + path;
        }
        std::replace(game.begin(), game.end(), '/', '\\');
    }
    // Stops at three characters so that a drive root such as "C:\" keeps its backslash.
    while (game.size() > 3 && game.back() == '\\')
        game.pop_back();
    if (game.find_first_of(" \"") != std::string::npos) {
        problem = "The folder \"" + game + "\" holds a " + (game.find('"') != std::string::npos ? "double quote" : "space")
                  + ", which a bind cannot name inside its own quotes: choose a folder such as C:\\binds";
        return std::nullopt;
    }
    return game;
}

// Gives one file per stop plus the end file, or none for an empty route. `gameFolder` must not be
// empty, as its last character is read.
std::vector<BindFile> RouteBindFiles(const ZoneRoute& route, const std::string& gameFolder, const std::string& key)
{
    std::vector<BindFile> files;
    if (route.route.empty())
        return files;
    const std::string base = gameFolder.back() == '\\' ? gameFolder : gameFolder + "\\";
    auto nameOf = [&](size_t i) {
        // The index past the last stop names the end file, so the last stop links to it without a
        // special case. Two stops give route-01.txt, which loads route-02.txt, which loads
        // route-end.txt.
        if (i >= route.route.size())
            return std::string("route-end.txt");
        std::array<char, 16> name{};
        std::snprintf(name.data(), name.size(), "route-%02zu.txt", i + 1);
        return std::string(name.data());
    };
    for (size_t i = 0; i < route.route.size(); ++i) {
        const Point& at = *route.route[i].stop.place.at;
        files.push_back({nameOf(i), key + " \"thumbtack " + CoordinateText(at.x) + " " + CoordinateText(at.y) + " "
                                        + CoordinateText(at.z) + "$$bind_load_file " + base + nameOf(i + 1)
                                        + "\"\r\n"});
    }
    // Binds the key to "nop" after the last stop, so further presses do not load the last file
    // again.
    files.push_back({nameOf(route.route.size()), key + " \"nop\"\r\n"});
    return files;
}

std::string SaveRouteBinds(const ZoneRoute& route, const std::string& folder, const std::string& key)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(ToFsPath(folder), error))
        throw RouteBindsRefused("\"" + folder + "\" is not a folder");
    if (route.route.empty())
        throw RouteBindsRefused(route.zone + " has no stop with coordinates: no bind file written");
    // The path goes into the bind files, where a relative one would lose its meaning, so it is
    // made absolute. Normalising resolves ".." first, so that GameFolder looks for drive_c in the
    // folder really meant.
    std::string absolute = FromFsPath(fs::absolute(ToFsPath(folder), error).lexically_normal());
    while (absolute.size() > 1 && (absolute.back() == '/' || absolute.back() == '\\'))
        absolute.pop_back();
#ifdef _WIN32
    constexpr bool windows = true;
#else
    constexpr bool windows = false;
#endif
    std::string problem;
    const auto game = GameFolder(absolute, windows, problem);
    if (!game)
        throw RouteBindsRefused(problem);
    const std::vector<BindFile> files = RouteBindFiles(route, *game, key);
    std::vector<FileToWrite> writes;
    // Files are written under the folder as this program sees it, while their contents name the
    // game's form of the same folder.
    for (const auto& file : files)
        writes.push_back({FromFsPath(ToFsPath(folder) / file.name), file.content});
    // The result holds texts in which an empty one means success; the first that is not empty
    // becomes the error.
    for (const auto& failure : WriteFilesAtomically(writes))
        if (!failure.empty())
            throw RouteBindsRefused(failure);
    // The end file is named apart, so it is taken off the count: two stops make three files and
    // "Wrote 2 bind files". Loading the first file just binds the key; the first press then sets
    // the first waypoint.
    return "Wrote " + std::to_string(files.size() - 1) + " bind files for " + std::to_string(route.route.size())
           + " stops and route-end.txt; in the game: /bind_load_file " + *game + "\\" + files.front().name
           + ", then " + key + " sets the waypoint at each stop in turn";
}

} // namespace hl
