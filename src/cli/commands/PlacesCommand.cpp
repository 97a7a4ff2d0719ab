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
#include "text/TextLines.h"

#include <iostream>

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
                std::string written;
                try {
                    written = SaveRouteBinds(route, *binds, *keyName);
                } catch (const RouteBindsRefused& e) {
                    throw CliUsageError(std::string("--binds: ") + e.what());
                }
                session.pane.AppendOutputLines({written});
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
