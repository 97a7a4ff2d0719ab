// Bind files that walk the game's waypoint along a route: one file per stop
// ("route-01.txt", "route-02.txt", ...), each binding a key to set the
// waypoint at its stop (/thumbtack X Y Z) and to load the next file, so
// each press of the key moves the waypoint to the next stop; the last loads
// "route-end.txt", which binds the key to nothing. Lines in the form the
// game's /bind_save writes (KEY "command$$command"), CR LF line ends, the
// files named by their whole path as the game sees it.
#pragma once

#include "places/ZoneRoute.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

inline constexpr std::string_view DefaultBindKey = "F9";

// The key name in the game's spelling (upper case), or nothing when it is
// no key the game knows by that name: a letter, a digit, F1 to F12 or a
// numpad key (NUMPAD0 to NUMPAD9, DECIMAL, ADD, SUBTRACT, MULTIPLY, DIVIDE,
// NUMPADENTER), after any of SHIFT+, CTRL+ and ALT+ (each once).
std::optional<std::string> BindKeyName(std::string_view key);

// The folder at the absolute path `folder` as the game sees it: on Windows
// as it is (with backslashes); elsewhere a path inside a wine prefix's
// drive_c as C:\..., any other under wine's Z:. Nothing, with `problem`
// saying why and what to do, when that path holds a space or a double
// quote (a bind cannot quote a path inside its own quotes).
std::optional<std::string> GameFolder(const std::string& folder, bool windows, std::string& problem);

struct BindFile {
    std::string name;      // "route-01.txt"
    std::string content;   // one line, CR LF
};

// The files for the stops of `route` in route order, then "route-end.txt";
// none for a route without stops.
std::vector<BindFile> RouteBindFiles(const ZoneRoute& route, const std::string& gameFolder, const std::string& key);

// Why bind files were not written (nothing was).
struct RouteBindsRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes the files of `route` into `folder` (all to temporaries beside
// their targets first, then each renamed into place, as the file layer
// writes). Throws RouteBindsRefused, with nothing written, when the folder
// is no folder, cannot be named in a bind or written, or the route has no
// stop with coordinates. Returns a line that says what was written and how
// to start it in the game.
std::string SaveRouteBinds(const ZoneRoute& route, const std::string& folder, const std::string& key);

} // namespace hl
