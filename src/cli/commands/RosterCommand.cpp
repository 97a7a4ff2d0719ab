// honorledger-cli roster: every character with a badge list in the output
// directory, its badges counted by type. honorledger-cli who BADGE, and who
// --zone ZONE: which characters still need a badge, or which of a zone's
// Exploration and History badges each character lacks. --csv prints any of
// them as CSV for spreadsheets instead.
#include "commands/Commands.h"

#include "CliSession.h"

#include "roster/BadgeCatalog.h"
#include "roster/Roster.h"
#include "roster/RosterTables.h"
#include "roster/WhoNeeds.h"
#include "places/ZoneRequirements.h"
#include "places/PlaceCatalog.h"
#include "host/EngineError.h"
#include "text/TextLines.h"

#include <algorithm>

namespace hl::cli {

namespace {

// The roster as a table with columns padded to their widest cell; the last
// line gives the database's badges of each type.
std::vector<std::string> RosterLines(const Roster& roster)
{
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> header{"Character", "Morality", "Total"};
    header.insert(header.end(), RosterTypes.begin(), RosterTypes.end());
    header.insert(header.end(), {"Unknown", "Last changed"});
    cells.push_back(header);
    for (const auto& row : roster.rows) {
        std::vector<std::string> line{row.ShownName(), row.morality};
        if (row.Readable()) {
            line.push_back(std::to_string(row.total));
            for (int count : row.counts)
                line.push_back(std::to_string(count));
            line.push_back(std::to_string(row.unknown));
            line.push_back(LocalTimeText(row.lastChanged));
        } else {
            line.push_back(row.error);
        }
        cells.push_back(std::move(line));
    }
    std::vector<std::string> database{"In database", "", ""};
    for (int count : roster.databaseCounts)
        database.push_back(std::to_string(count));
    cells.push_back(database);

    std::vector<size_t> widths(header.size(), 0);
    for (const auto& line : cells)
        if (line.size() > 3)   // not an unreadable list's row
            for (size_t i = 0; i < line.size(); ++i)
                widths[i] = std::max(widths[i], line[i].size());
    std::vector<std::string> lines;
    for (const auto& line : cells) {
        std::string text;
        for (size_t i = 0; i < line.size(); ++i) {
            if (i)
                text += "  ";
            // Names and moralities left, numbers right; an unreadable list's
            // problem runs on.
            const bool lastOfShortRow = line.size() == 3 && i == 2;
            const size_t pad = lastOfShortRow || line[i].size() >= widths[i] ? 0 : widths[i] - line[i].size();
            if (i <= 1 || lastOfShortRow)
                text += line[i] + std::string(pad, ' ');
            else
                text += std::string(pad, ' ') + line[i];
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        lines.push_back(std::move(text));
    }
    return lines;
}

} // namespace

void AddRosterCommand(CLI::App& app, CliSession& session, int& status)
{
    auto* cmd = app.add_subcommand("roster", "Count every character's badges by type (the Characters window)");
    auto csv = std::make_shared<bool>(false);
    cmd->add_flag("--csv", *csv, "Print the table as CSV (RFC 4180, UTF-8)");
    cmd->callback([&session, &status, csv] {
        status = session.Run([&] {
            const Roster roster = BuildRoster(session.data, session.directories.OutputDir);
            if (*csv) {
                // The morality after the name, as the table shows it.
                CsvTable table = RosterTable(roster);
                table.header.insert(table.header.begin() + 1, "Morality");
                for (size_t i = 0; i < table.rows.size(); ++i)
                    table.rows[i].insert(table.rows[i].begin() + 1, roster.rows[i].morality);
                session.rawOutput = CsvText(table);
            } else
                session.pane.AppendOutputLines(RosterLines(roster));
        });
    });
}

void AddWhoCommand(CLI::App& app, CliSession& session, int& status)
{
    auto* cmd = app.add_subcommand("who", "Which characters still need a badge, or a zone's badges");
    auto name = std::make_shared<std::string>();
    auto zone = std::make_shared<bool>(false);
    auto csv = std::make_shared<bool>(false);
    cmd->add_option("NAME", *name, "A badge (key, display name or one of its names), or with --zone a zone")
        ->required();
    cmd->add_flag("--zone", *zone, "NAME is a zone: each character's missing Exploration and History badges there");
    cmd->add_flag("--csv", *csv, "Print the answer as CSV (RFC 4180, UTF-8)");
    cmd->callback([&session, &status, name, zone, csv] {
        status = session.Run([&] {
            const BadgeCatalog catalog(session.data);
            if (*zone) {
                if (catalog.ZoneNamed(*name).empty())
                    throw CliUsageError("Unknown zone \"" + *name + "\"; closest: "
                                        + JoinWith(catalog.ClosestZones(*name), ", "));
                const Roster roster = BuildRoster(session.data, session.directories.OutputDir);
                ZoneNeeds answer = WhoNeedsZone(roster, catalog, *name);
                // The requirements as `zones` counts them, where the database has places.
                try {
                    CountZoneRequirements(roster, PlaceCatalog(session.data), answer);
                } catch (const EngineError&) {
                }
                if (*csv)
                    session.rawOutput = CsvText(ZoneNeedsTable(roster, answer));
                else
                    session.pane.AppendOutputLines(ZoneNeedsLines(roster, answer));
                return;
            }
            if (catalog.DisplayNamesFor(*name).empty())
                throw CliUsageError("Unknown badge \"" + *name + "\"; closest: "
                                    + JoinWith(catalog.ClosestBadgeNames(*name), ", "));
            const Roster roster = BuildRoster(session.data, session.directories.OutputDir);
            const auto answers = WhoNeedsBadge(roster, catalog, *name);
            if (*csv)
                session.rawOutput = CsvText(BadgeHoldersTable(roster, answers));
            else
                session.pane.AppendOutputLines(BadgeHoldersLines(roster, answers));
        });
    });
}

} // namespace hl::cli
