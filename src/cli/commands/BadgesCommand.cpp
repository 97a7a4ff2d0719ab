// honorledger-cli badges LIST [--missing | --owned] [--type TYPE] [--zone ZONE]
// [--search TEXT] [--since DATE] [--can-earn] [--closest] [--csv]: every
// badge of the database as one character stands with it, filtered as the
// badge page filters, as text or as CSV.
#include "commands/Commands.h"

#include "CliSession.h"

#include "badges/BadgeBook.h"
#include "badges/BadgeFilter.h"
#include "badges/BadgeOrder.h"
#include "badges/CharacterBadges.h"
#include "badges/CharacterRecord.h"
#include "text/Csv.h"

#include <regex>

namespace hl::cli {

// Registers the subcommand; the work happens later, in the callback, when the command line is
// parsed. The session and status are captured by reference, so both must outlive the parsing.
void AddBadgesCommand(CLI::App& app, CliSession& session, int& status)
{
    auto* cmd = app.add_subcommand("badges", "Every badge as one character stands with it, filtered and searched");
    struct Options {
        std::string list, type, zone, search, since;
        bool missing = false, owned = false, canEarn = false, closest = false, csv = false;
    };
    // Shared with the callback because the parser writes into these fields, and the callback reads
    // them, after this function has returned.
    auto o = std::make_shared<Options>();
    cmd->add_option("LIST", o->list, "The character's badge list file")->required();
    auto* missing = cmd->add_flag("--missing", o->missing, "Only the badges the character lacks");
    // The parser refuses both flags together, so the choice of ownership below never has to settle
    // a conflict.
    cmd->add_flag("--owned", o->owned, "Only the badges the character has")->excludes(missing);
    cmd->add_option("--type", o->type, "Only badges of this type (\"unknown\": list entries the database lacks)");
    cmd->add_option("--zone", o->zone, "Only badges found in this zone");
    cmd->add_option("--search", o->search, "Words found in a name, the badge text, notes or how to earn it");
    cmd->add_option("--since", o->since, "Only badges released on this date (YYYY-MM-DD) or later");
    cmd->add_flag("--can-earn", o->canEarn, "Only badges the character's morality can earn");
    cmd->add_flag("--closest", o->closest, "Closest to completion first");
    cmd->add_flag("--csv", o->csv, "Print the table as CSV (RFC 4180, UTF-8)");
    cmd->callback([&session, &status, o] {
        status = session.Run([&] {
            // Checks the shape alone, before the badge book is built: "2019-6-1" is refused for
            // its missing zeros. Thrown inside Run, it ends with status 2.
            if (!o->since.empty() && !std::regex_match(o->since, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}")))
                throw CliUsageError("--since \"" + o->since + "\" is no date (YYYY-MM-DD)");
            const BadgeBook book(session.data);
            const CharacterRecord record = ReadCharacterRecord(session.directories.OutputDir, o->list);
            const CharacterBadges badges(book, record.entries, record.events, record.who);
            BadgeFilter filter;
            filter.type = o->type;
            filter.zone = o->zone;
            filter.ownership = o->missing ? Ownership::Missing : o->owned ? Ownership::Owned : Ownership::All;
            filter.canEarn = o->canEarn;
            filter.since = o->since;
            filter.search = o->search;
            // These are indexes into badges.Rows(), not into the book; the sorting below reorders
            // them in place.
            std::vector<int> rows = FilterRows(badges, filter);
            // The two orders exclude each other: with --closest, name matches of the search are
            // not moved to the front.
            if (o->closest)
                SortClosestToCompletion(badges, rows);
            else
                NameMatchesFirst(badges, rows, filter.search);
            CsvTable table;
            table.header = {"Badge", "Name", "Type", "Owned", "Date", "Released", "Progress"};
            for (int index : rows) {
                const SheetRow& row = badges.Rows()[static_cast<size_t>(index)];
                // A negative book index marks a list entry the database lacks. It has no release
                // date, and used as an index it would turn into a huge unsigned number.
                const std::string released = row.book < 0 ? "" : book[static_cast<size_t>(row.book)].released;
                // The cells must keep the order of the header, and the text output below picks
                // them by position, so a column added or moved here means changing those numbers
                // too.
                table.rows.push_back(
                    {row.entry, row.name, row.type, row.owned ? "yes" : "no", row.came, released, ProgressText(row)});
            }
            if (o->csv) {
                // Run prints this in place of the pane, so neither the text lines nor the closing
                // count get mixed into the CSV.
                session.rawOutput = CsvText(table);
                return;
            }
            std::vector<std::string> lines;
            for (const auto& fields : table.rows) {
                // Empty cells are skipped along with their comma. A row with name Atlas, type
                // Exploration, owned "yes", date 2010-01-02, no progress and release 2005-03-01
                // becomes "[x] Atlas (Exploration), 2010-01-02, released 2005-03-01". Progress,
                // when there is some, stands before the release date, unlike in the CSV; the entry
                // in cell 0 appears in the CSV alone.
                std::string line = (fields[3] == "yes" ? "[x] " : "[ ] ") + fields[1] + " (" + fields[2] + ")";
                if (!fields[4].empty())
                    line += ", " + fields[4];
                if (!fields[6].empty())
                    line += ", " + fields[6];
                if (!fields[5].empty())
                    line += ", released " + fields[5];
                lines.push_back(std::move(line));
            }
            // Added even when nothing passes the filter, so an empty result reads "0 badges" and
            // not a blank output.
            lines.push_back(std::to_string(rows.size()) + (rows.size() == 1 ? " badge" : " badges"));
            session.pane.AppendOutputLines(lines);
        });
    });
}

} // namespace hl::cli
