/*
 * Joins three sources into rows for display: the journal's events, its characters' names and the
 * badge database's types. ReadHistory copies the events and characters out, closes the journal,
 * builds one lookup for names and one for types, then makes one row per event in the order the
 * journal gave them. FindJournalCharacter turns a name into the list file that ReadHistory filters
 * by, and HistoryTable lays the rows out for CSV.
 */
#include "journal/JournalHistory.h"

#include "badgedb/BadgeDatabase.h"
#include "badgedb/ConnectionCloser.h"
#include "badgedb/Query.h"
#include "journal/Journal.h"
#include "text/BadgeList.h"
#include "text/FileSystem.h"

#include <map>
#include <unordered_map>

namespace hl {

namespace {

constexpr std::string_view ListExtension = ".txt";

std::string WithoutExtension(const std::string& listFile)
{
    // "Night Owl.txt" has 13 characters, so the first 9 are kept: "Night Owl". The ending is
    // compared with its letter case, so a name in ".TXT" stays whole.
    return listFile.ends_with(ListExtension) ? listFile.substr(0, listFile.size() - ListExtension.size()) : listFile;
}

} // namespace

std::string ShownName(const JournalCharacter& character)
{
    return character.printedName.empty() ? WithoutExtension(character.listFile) : character.printedName;
}

std::optional<std::string> FindJournalCharacter(const std::vector<JournalCharacter>& characters,
                                                const std::string& name)
{
    const std::string folded = FoldCase(name);
    // The first character that matches in any of the three ways wins, so the order of the vector
    // decides between two that share a name. The test for an empty printed name keeps an empty
    // search text from matching a character whose name is not known.
    for (const JournalCharacter& c : characters)
        if (FoldCase(c.listFile) == folded || FoldCase(WithoutExtension(c.listFile)) == folded
            || (!c.printedName.empty() && FoldCase(c.printedName) == folded))
            return c.listFile;
    return std::nullopt;
}

std::vector<HistoryRow> ReadHistory(BadgeDatabase& data, const std::string& outputDirectory,
                                    const std::optional<std::string>& listFile)
{
    if (outputDirectory.empty() || !FileExists(JournalPath(outputDirectory)))
        return {};
    std::vector<JournalCharacter> characters;
    std::vector<JournalEvent> events;
    {
        Journal journal(outputDirectory, Journal::Access::Read);
        characters = journal.Characters();
        events = journal.Events(listFile);
    }
    std::unordered_map<std::string, std::string> shown;
    for (const JournalCharacter& c : characters)
        shown[c.listFile] = ShownName(c);

    // Each display name's type (the first row's, as the lists name badges).
    std::unordered_map<std::string, std::string> types;
    {
        data.OpenDatabase();
        ConnectionCloser closer(data);
        Query rows(data);
        rows.SetStatement("select DisplayName, Type from badges");
        rows.Open();
        // try_emplace leaves an existing entry alone, which is what makes the first row's type win
        // when a display name occurs again.
        for (rows.First(); !rows.Eof(); rows.Next())
            types.try_emplace(rows.FieldText("DisplayName"), rows.FieldText("Type"));
        rows.Close();
    }

    std::vector<HistoryRow> history;
    history.reserve(events.size());
    for (JournalEvent& e : events) {
        HistoryRow row;
        row.character = shown.count(e.listFile) ? shown[e.listFile] : WithoutExtension(e.listFile);
        row.date = std::move(e.when);
        // The look-up must come before e.badge is moved from below. It is exact, so a badge
        // spelled in another letter case than the database's gets an empty type.
        auto type = types.find(e.badge);
        row.type = type == types.end() ? std::string() : type->second;
        row.badge = std::move(e.badge);
        row.how = std::string(HowText(e.how));
        history.push_back(std::move(row));
    }
    return history;
}

CsvTable HistoryTable(const std::vector<HistoryRow>& rows)
{
    CsvTable table;
    table.header = {"Character", "Date", "Badge", "Type", "How"};
    for (const HistoryRow& r : rows)
        table.rows.push_back({r.character, r.date, r.badge, r.type, r.how});
    return table;
}

} // namespace hl
