// The missing badge listings behind the badge type list: the badges of one
// type that the loaded character lacks, the Exploration badges by zone, and
// the Accolades with the required badges still to earn. Each listing builds
// its lines in memory and hands them to the output pane in one block.
#include "badgedb/CharacterReport.h"

#include "badgedb/BadgeDatabase.h"
#include "host/EngineError.h"
#include "host/OutputPane.h"
#include "text/TextLines.h"

namespace hl {

namespace {

constexpr const char* ShortRule = "-----------";           // eleven hyphens
constexpr const char* LongRule = "------------------";     // eighteen hyphens
constexpr const char* NameIndent = "  ";
constexpr const char* DescriptionIndent = "     (";

} // namespace

// Walks from the end of the text, with `end` marking where the piece still to be cut off stops:
// "A/B/C" appends "C", "B", "A", and "A/" appends an empty piece, then "A". The pieces are added
// to whatever `target` already holds, so a caller that reuses the vector clears it first.
void SplitRequirements(std::string_view text, std::vector<std::string>& target)
{
    if (text.empty())
        return;
    size_t end = text.size();
    // The test comes before the decrement, so the body sees size - 1 down to 0 and the unsigned
    // index never wraps inside it.
    for (size_t i = text.size(); i-- > 0;) {
        if (text[i] == '/') {
            target.emplace_back(text.substr(i + 1, end - i - 1));
            end = i;
        }
    }
    target.emplace_back(text.substr(0, end));
}

std::string MissingPlaceLine(std::string_view name, std::string_view place)
{
    return NameIndent + std::string(name) + "\t\t" + std::string(place);
}

void CharacterReport::ShowBadgeType(int index)
{
    if (!data_.Connected())
        return;
    // Checked before the pane is cleared, so an index of 16 or more throws and leaves what is on
    // show in place.
    if (index >= static_cast<int>(BadgeTypeChoices.size()))
        throw EngineError("No badge type at index " + std::to_string(index));
    pane_.ClearOutput();
    if (index < 1)
        ShowSummary();
    else if (index == ExplorationChoice)
        ListMissingExploration();
    else if (index == AccoladeChoice)
        ListMissingAccolades();
    else
        ListMissingOfType(BadgeTypeChoices[static_cast<size_t>(index)]);
}

// The rows are distinct over all three selected columns, so two rows that differ only in Notes
// give two equal entries here. The result is gathered in full and the shared badgeRows closed
// before returning, which leaves that query free for the next listing or count.
std::vector<MissingBadge> CharacterReport::MissingOfType(const std::string& type)
{
    std::vector<MissingBadge> missing;
    Query& query = data_.badgeRows;
    query.SetStatement("select distinct DisplayName,Description,Notes from badges where Type = ?", {type});
    query.Open();
    query.First();
    while (!query.Eof()) {
        std::string name = query.FieldText("DisplayName");
        if (Missing(name))
            missing.push_back({std::move(name), query.FieldText("Description")});
        query.Next();
    }
    query.Close();
    return missing;
}

void CharacterReport::ListMissingOfType(const std::string& type)
{
    // The heading is written even when nothing is missing, so the listing then shows just the type
    // between its rules and a blank line.
    std::vector<std::string> lines{ShortRule, type, ShortRule};
    for (const auto& badge : MissingOfType(type)) {
        lines.push_back(NameIndent + badge.name);
        lines.push_back(DescriptionIndent + badge.description + ")");
    }
    lines.emplace_back();
    pane_.AppendOutputLines(lines);
}

// Runs two queries nested: explorationZones supplies the zones, and for each one badgeRows is
// given that zone's text and walked to its end. The places therefore come out grouped by zone,
// which the heading logic of ListMissingExploration relies on.
std::vector<MissingPlace> CharacterReport::MissingExploration()
{
    std::vector<MissingPlace> missing;
    // explorationZones keeps its rows while the connection lasts; each listing walks
    // them again from the first.
    Query& zones = data_.explorationZones;
    Query& query = data_.badgeRows;
    zones.Open();
    zones.First();
    // Counts every zone row, including those that add no missing badge, so the numbers in the
    // result can have gaps; they only tell neighbouring blocks apart.
    for (size_t zoneRow = 0; !zones.Eof(); ++zoneRow) {
        const std::string zone = zones.FieldText("Description");
        query.Close();
        // For an Exploration badge the Description column holds the zone. X, Y and Z take part in
        // the distinct, so one badge stored at two positions is listed twice.
        query.SetStatement(
            "select distinct DisplayName,Description,Notes,X,Y,Z from badges where Type = 'Exploration' and "
            "Description =?",
            {zone});
        query.Open();
        query.First();
        while (!query.Eof()) {
            std::string name = query.FieldText("DisplayName");
            if (Missing(name))
                missing.push_back({zone, std::move(name), query.FieldText("Notes"), zoneRow});
            query.Next();
        }
        query.Close();
        zones.Next();
    }
    return missing;
}

void CharacterReport::ListMissingExploration()
{
    std::vector<std::string> listing{LongRule, "Exploration Badges", LongRule};
    const std::vector<MissingPlace> missing = MissingExploration();
    for (size_t i = 0; i < missing.size(); ++i) {
        // A zone's heading stands before its first missing badge; a zone
        // without one shows nothing.
        if (i == 0 || missing[i].zoneRow != missing[i - 1].zoneRow) {
            listing.emplace_back();
            listing.push_back(" " + missing[i].zone);
        }
        listing.push_back(MissingPlaceLine(missing[i].name, missing[i].notes));
    }
    pane_.ReplaceOutputLines(listing);
}

// Looks each missing accolade's notes up piece by piece. The outer walk stays open on badgeRows
// all the while, so the pieces need the separate requirementRows; setting a new statement on
// badgeRows would end the walk.
std::vector<MissingAccolade> CharacterReport::MissingAccolades()
{
    std::vector<MissingAccolade> missing;
    std::vector<std::string> pieces;

    Query& accolades = data_.badgeRows;
    Query& requirement = data_.requirementRows;
    accolades.SetStatement("select distinct DisplayName,Description,Notes from badges where Type = 'Accolade'");
    accolades.Open();
    accolades.First();
    while (!accolades.Eof()) {
        std::string name = accolades.FieldText("DisplayName");
        if (!Missing(name)) {
            // The row must be advanced before `continue`, or the loop would test the same accolade
            // forever.
            accolades.Next();
            continue;
        }
        // This reference stays valid through the iteration because `missing` does not grow again
        // until the next accolade.
        MissingAccolade& accolade = missing.emplace_back();
        accolade.name = std::move(name);
        accolade.description = accolades.FieldText("Description");
        // Only the ends of the whole text are trimmed: "A / B" still splits into " B" and "A ",
        // and both are looked up with their blanks.
        const std::string notes(TrimBlanks(accolades.FieldText("Notes")));

        pieces.clear();
        SplitRequirements(notes, pieces);
        // One lookup per piece; the statement text stays the same, so it is
        // prepared once and only its value changes.
        for (const std::string& piece : pieces) {
            requirement.Close();
            requirement.SetStatement("select DisplayName,Type,Description from badges where Badge = ?", {piece});
            requirement.Open();
            requirement.First();
            // Notes name a badge by its Badge key while the report list holds display names, so
            // the key is translated before the test. A piece without a row is tested against the
            // list as it stands.
            const std::string requiredName = requirement.RowCount() == 0 ? piece : requirement.FieldText("DisplayName");
            if (Missing(requiredName))
                accolade.required.push_back(
                    {requiredName, requirement.FieldText("Type"), requirement.FieldText("Description")});
            requirement.Close();
        }
        accolades.Next();
    }
    accolades.Close();
    return missing;
}

void CharacterReport::ListMissingAccolades()
{
    std::vector<std::string> listing{ShortRule, "Accolades", ShortRule};
    for (const auto& accolade : MissingAccolades()) {
        listing.push_back(NameIndent + accolade.name);
        listing.push_back(DescriptionIndent + accolade.description + ")");
        // An accolade can be missing although all its requirements are earned, or have no notes;
        // it is then listed without this block.
        if (!accolade.required.empty()) {
            listing.push_back("   Require :");
            for (const auto& required : accolade.required)
                listing.push_back("     " + required.name + "," + required.type + "," + required.description);
        }
        listing.emplace_back();
    }
    listing.emplace_back();
    pane_.AppendOutputLines(listing);
}

} // namespace hl
