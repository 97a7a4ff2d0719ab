/*
 * Flattens rosters, their query answers and character reports into CSV tables, each a header and
 * rows of text fields in the header's order. The holder and zone answers carry only indexes into
 * the roster's rows, so they must be passed with the roster they were made from. BadgeTypeTable
 * picks its columns by the chosen badge type and hands over to ReportTable when no type is chosen.
 */
#include "roster/RosterTables.h"

#include "badgedb/BadgeDatabase.h"
#include "badgedb/CharacterReport.h"
#include "host/EngineError.h"

#include <cstdio>

namespace hl {

namespace {

std::string ShareText(const std::optional<double>& share)
{
    // An empty field means the type has no badges to take a share of, which differs from "0.0",
    // where none of them is held.
    if (!share)
        return {};
    char text[32];
    // Holding 7 of 30 badges is a share of 23.33..., written as "23.3".
    std::snprintf(text, sizeof text, "%.1f", *share);
    return text;
}

} // namespace

CsvTable RosterTable(const Roster& roster)
{
    CsvTable table;
    table.header = {"Character", "Total"};
    for (const char* type : RosterTypes)
        table.header.emplace_back(type);
    for (const char* type : RosterTypes)
        table.header.push_back(std::string(type) + " %");
    // These four follow the two runs of type columns; the rows below must add their fields in
    // exactly this order.
    table.header.insert(table.header.end(), {"Unknown", "Last changed", "File", "Problem"});

    for (const auto& row : roster.rows) {
        std::vector<std::string> fields{row.name};
        if (row.Readable()) {
            fields.push_back(std::to_string(row.total));
            for (int count : row.counts)
                fields.push_back(std::to_string(count));
            for (size_t i = 0; i < RosterTypes.size(); ++i)
                fields.push_back(ShareText(roster.Share(row, i)));
            fields.push_back(std::to_string(row.unknown));
        } else {
            // Blanks stand in for the total, the unknown count and both runs of type columns, so
            // that the last three fields stay under their headers. With fifteen types the row
            // grows from 1 to 33 fields, and the three below make 36, as in a readable row. Zeros
            // would look like an empty list.
            fields.resize(fields.size() + 2 + 2 * RosterTypes.size());
        }
        fields.push_back(LocalTimeText(row.lastChanged));
        fields.push_back(row.path);
        fields.push_back(row.error);
        table.rows.push_back(std::move(fields));
    }
    return table;
}

CsvTable BadgeHoldersTable(const Roster& roster, const std::vector<BadgeHolders>& answers)
{
    CsvTable table{{"Badge", "Character", "Has it"}, {}};
    for (const auto& answer : answers) {
        // Pointers keep the three index lists from being copied; their order puts those who lack
        // the badge first.
        for (const auto& [rows, has] : {std::pair{&answer.lack, "no"}, std::pair{&answer.have, "yes"},
                                        std::pair{&answer.unreadable, "unreadable"}})
            for (size_t row : *rows)
                table.rows.push_back({answer.displayName, roster.rows[row].name, has});
    }
    return table;
}

CsvTable ZoneNeedsTable(const Roster& roster, const ZoneNeeds& answer)
{
    CsvTable table{{"Zone", "Character", "Badge", "Type", "Place"}, {}};
    // A character whose lacking list is empty gets no row.
    for (const auto& character : answer.characters)
        for (const auto& badge : character.lacking)
            table.rows.push_back(
                {answer.zone, roster.rows[character.row].name, badge.displayName, badge.type, badge.place});
    return table;
}

CsvTable ReportTable(CharacterReport& report, const std::string& character, BadgeDatabase& data)
{
    CsvTable table{{"Character", "Type", "Count", "In database"}, {}};
    // The total has no database figure beside it, so its last field is blank.
    table.rows.push_back({character, "Total", std::to_string(report.BadgeTotal()), ""});
    // The report's counters are taken by position, so they must run parallel to SummaryTypes.
    for (size_t i = 0; i < SummaryTypes.size(); ++i)
        table.rows.push_back({character, SummaryTypes[i].word, std::to_string(report.TypeCounters()[i]),
                              std::to_string(data.CountBadgesOfType(SummaryTypes[i].word))});
    return table;
}

CsvTable BadgeTypeTable(CharacterReport& report, int index, const std::string& character, BadgeDatabase& data)
{
    // The cast keeps the comparison signed: compared as unsigned, -1 would become a huge number
    // and throw here instead of reaching the summary below.
    if (index >= static_cast<int>(BadgeTypeChoices.size()))
        throw EngineError("No badge type at index " + std::to_string(index));
    if (index < 1)
        return ReportTable(report, character, data);
    CsvTable table;
    if (index == ExplorationChoice) {
        table.header = {"Character", "Zone", "Badge", "Place"};
        for (auto& place : report.MissingExploration())
            table.rows.push_back({character, place.zone, place.name, place.notes});
    } else if (index == AccoladeChoice) {
        table.header = {"Character", "Accolade", "Description", "Still required"};
        for (auto& accolade : report.MissingAccolades()) {
            std::string required;
            // The separator goes before each name but the first, so "A" and "B" give "A; B".
            for (const auto& requirement : accolade.required)
                required += (required.empty() ? "" : "; ") + requirement.name;
            table.rows.push_back({character, accolade.name, accolade.description, required});
        }
    } else {
        // The two checks at the top leave only indexes from 1 to the last choice, so this access
        // stays in range.
        const std::string type = BadgeTypeChoices[static_cast<size_t>(index)];
        table.header = {"Character", "Type", "Badge", "Description"};
        for (auto& badge : report.MissingOfType(type))
            table.rows.push_back({character, type, badge.name, badge.description});
    }
    return table;
}

} // namespace hl
