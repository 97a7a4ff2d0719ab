// honorledger-cli zones FILE: the zones worth a trip for a character, those
// with the most of its missing Exploration badges and plaques of missing
// History badges first. honorledger-cli route FILE ZONE: the shortest way
// through those of one zone, from a given point (--from X,Y,Z or --from X Y
// Z) or from whichever stop makes it shortest. --csv prints either as CSV.
// A character whose morality the journal knows is offered only the badges
// that morality can earn.
#include "commands/Commands.h"

#include "CliSession.h"

#include "badgedb/CharacterReport.h"
#include "journal/CharacterProfile.h"
#include "places/PlaceCatalog.h"
#include "places/PlaceTables.h"
#include "places/RouteBinds.h"
#include "places/StartPoint.h"
#include "places/ZoneRoute.h"
#include "places/ZoneStops.h"
#include "roster/BadgeReach.h"
#include "text/BadgeList.h"
#include "text/BadgeListFile.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace hl::cli {

namespace {

// "X,Y,Z" (or "X Y Z") as one value, or X, Y and Z as three.
Point StartPoint(const std::vector<std::string>& values)
{
    std::string problem;
    const auto point = ParseStartPoint(JoinWith(values, ","), problem);
    if (!point)
        throw CliUsageError("--from: " + problem);
    return *point;
}

// The places of the badges the character of the list at `file` can earn.
PlaceCatalog EarnablePlaces(CliSession& session, const std::string& file)
{
    const PlaceCatalog catalog(session.data);
    const std::string morality = ProfileOfList(session.directories.OutputDir, file).morality;
    if (morality.empty())
        return catalog;
    return catalog.EarnableBy(BadgeReach(session.data), morality);
}

// Writes the route's bind files into `folder` (all to temporaries first,
// then each renamed into place); a usage error, with nothing written, when
// the folder is no folder, cannot be named in a bind or the route has no
// stop. Returns the line that says what was written.
std::string WriteRouteBinds(const ZoneRoute& route, const std::string& folder, const std::string& key)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(ToFsPath(folder), error))
        throw CliUsageError("--binds: \"" + folder + "\" is not a folder");
    if (route.route.empty())
        throw CliUsageError("--binds: " + route.zone + " has no stop with coordinates: no bind file written");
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
        throw CliUsageError("--binds: " + problem);
    const std::vector<BindFile> files = RouteBindFiles(route, *game, key);
    std::vector<FileToWrite> writes;
    for (const auto& file : files)
        writes.push_back({FromFsPath(ToFsPath(folder) / file.name), file.content});
    for (const auto& failure : WriteFilesAtomically(writes))
        if (!failure.empty())
            throw CliUsageError("--binds: " + failure);
    return "Wrote " + std::to_string(files.size() - 1) + " bind files for " + std::to_string(route.route.size())
           + " stops and route-end.txt; in the game: /bind_load_file " + *game + "\\" + files.front().name
           + ", then " + key + " sets the waypoint at each stop in turn";
}

} // namespace

void AddZonesCommand(CLI::App& app, CliSession& session, int& status)
{
    auto* cmd = app.add_subcommand("zones", "The zones worth a trip for a character: most requirements of missing badges first");
    auto file = std::make_shared<std::string>();
    auto csv = std::make_shared<bool>(false);
    cmd->add_option("FILE", *file, "The character's badge list file")->required();
    cmd->add_flag("--csv", *csv, "Print the zones as CSV (RFC 4180, UTF-8)");
    cmd->callback([&session, &status, file, csv] {
        status = session.Run([&] {
            const PlaceCatalog catalog = EarnablePlaces(session, *file);
            BadgeList held;
            ReadBadgeListFile(*file, held);
            const auto zones = ZonesWorthATrip(catalog, held);
            if (*csv)
                session.rawOutput = CsvText(TripZoneTable(zones));
            else
                session.pane.AppendOutputLines(TripZoneLines(ReportCaption(*file), zones));
        });
    });
}

void AddRouteCommand(CLI::App& app, CliSession& session, int& status)
{
    auto* cmd = app.add_subcommand("route", "The shortest way through a zone's missing badges and plaques");
    auto file = std::make_shared<std::string>();
    auto zone = std::make_shared<std::string>();
    auto from = std::make_shared<std::vector<std::string>>();
    auto csv = std::make_shared<bool>(false);
    auto binds = std::make_shared<std::string>();
    auto key = std::make_shared<std::string>(DefaultBindKey);
    cmd->add_option("FILE", *file, "The character's badge list file")->required();
    cmd->add_option("ZONE", *zone, "The zone, as the zones command names it (letter case ignored)")->required();
    cmd->add_option("--from", *from, "Start at X,Y,Z (or X Y Z), as /loc shows it; else at the best stop")
        ->expected(1, 3)
        ->allow_extra_args(false);
    cmd->add_flag("--csv", *csv, "Print the route as CSV (RFC 4180, UTF-8)");
    cmd->add_option("--binds", *binds,
                    "Write bind files route-01.txt, ... into FOLDER: each press of the key sets the game's waypoint"
                    " at the next stop");
    cmd->add_option("--key", *key, "With --binds, the key to bind (default F9; SHIFT+, CTRL+, ALT+ may come before)");
    cmd->callback([&session, &status, file, zone, from, csv, binds, key] {
        status = session.Run([&] {
            const auto keyName = BindKeyName(*key);
            if (!keyName)
                throw CliUsageError("--key: \"" + *key + "\" is no key the game knows: a letter, a digit, F1 to F12"
                                    " or a numpad key (NUMPAD0 to NUMPAD9), after SHIFT+, CTRL+ or ALT+");
            std::optional<Point> start;
            if (!from->empty())
                start = StartPoint(*from);
            const PlaceCatalog catalog = EarnablePlaces(session, *file);
            const std::string named = catalog.ZoneNamed(*zone);
            if (named.empty())
                throw CliUsageError("Unknown zone \"" + *zone + "\"; closest: "
                                    + JoinWith(catalog.ClosestZones(*zone), ", "));
            BadgeList held;
            ReadBadgeListFile(*file, held);
            ZoneRoute route = RouteThrough(named, ZoneStops(catalog, held, named), start);
            route.elsewhere = RequirementsElsewhere(catalog, held, named);
            if (!binds->empty()) {
                session.pane.AppendOutputLines({WriteRouteBinds(route, *binds, *keyName)});
                return;
            }
            if (*csv) {
                session.rawOutput = CsvText(RouteTable(route));
                if (!route.exact)
                    std::cerr << "The route is a short way, maybe not the shortest: " << route.route.size()
                              << " stops are too many to try every order" << std::endl;
            } else {
                session.pane.AppendOutputLines(RouteLines(route));
            }
        });
    });
}

} // namespace hl::cli
