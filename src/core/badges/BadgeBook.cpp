/*
 * Loads the badge tables into one in-memory list and answers lookups with positions in it. The
 * constructor's passes depend on their order: rows are grouped into badges by key, the name index
 * is built from the finished groups, places are attached through that index and requirements
 * through the key index, and the search text is joined last. The list keeps its size after the
 * first pass, so the positions stored in the three maps stay valid. Icon bytes are not held here;
 * IconPng reads them from the database on each call.
 */
#include "badges/BadgeBook.h"

#include "badgedb/BadgeDatabase.h"
#include "badges/SearchFold.h"
#include "host/EngineError.h"
#include "text/BadgeList.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>

namespace hl {

namespace {

// One statement over a table, with the columns the table lacks read as NULL.
class TableReader {
public:
    // Asks SQLite which columns the table has and selects NULL for the others, so result column i
    // stands for columns[i] in either case. If "Zone" is missing, {"Badge", "Zone"} becomes
    // "select Badge,NULL from ...". A table that reports no columns counts as absent: no statement
    // is prepared and Next returns false at once. Table and column names go into the SQL as they
    // are, so callers pass literals.
    TableReader(sqlite3* db, const std::string& table, const std::vector<std::string>& columns) : db_(db)
    {
        std::set<std::string> present;
        sqlite3_stmt* info = nullptr;
        const std::string pragma = "select name from pragma_table_info('" + table + "')";
        if (sqlite3_prepare_v2(db, pragma.c_str(), -1, &info, nullptr) != SQLITE_OK)
            Fail();
        while (sqlite3_step(info) == SQLITE_ROW)
            present.insert(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
        sqlite3_finalize(info);
        exists_ = !present.empty();
        std::string sql = "select ";
        for (size_t i = 0; i < columns.size(); ++i)
            sql += (i ? "," : "") + (present.count(columns[i]) ? columns[i] : std::string("NULL"));
        sql += " from " + table + " order by rowid";
        if (exists_ && sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK)
            Fail();
    }
    ~TableReader() { sqlite3_finalize(statement_); }
    TableReader(const TableReader&) = delete;
    TableReader& operator=(const TableReader&) = delete;

    bool Next()
    {
        if (!statement_)
            return false;
        const int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW)
            return true;
        // An error partway through the table throws, so that it is not taken for the end of the
        // rows.
        if (rc != SQLITE_DONE)
            Fail();
        return false;
    }
    std::string Text(int column) const
    {
        const unsigned char* text = sqlite3_column_text(statement_, column);
        return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement_, column))
                    : std::string();
    }
    bool Null(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    double Real(int column) const { return sqlite3_column_double(statement_, column); }
    long long Integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::optional<Coordinates> At(int first) const
    {
        // Reads three neighbouring columns, so At(2) takes columns 2, 3 and 4. One NULL among them
        // makes the whole position absent, because sqlite3_column_double would turn it into 0.
        if (Null(first) || Null(first + 1) || Null(first + 2))
            return std::nullopt;
        return Coordinates{Real(first), Real(first + 1), Real(first + 2)};
    }

private:
    [[noreturn]] void Fail() const { throw EngineError(std::string("Badge database error: ") + sqlite3_errmsg(db_)); }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    bool exists_ = false;
};

std::vector<std::string> SplitLinks(const std::string& links)
{
    std::vector<std::string> out;
    size_t start = 0;
    // Empty pieces are dropped and a carriage return before the line break is cut: "a\r\n\nb"
    // gives "a" and "b". Moving start to end + 1 ends the loop after the last piece, even for an
    // empty string.
    while (start <= links.size()) {
        size_t end = links.find('\n', start);
        if (end == std::string::npos)
            end = links.size();
        std::string link = links.substr(start, end - start);
        if (!link.empty() && link.back() == '\r')
            link.pop_back();
        if (!link.empty())
            out.push_back(std::move(link));
        start = end + 1;
    }
    return out;
}

void AddZone(BookBadge& badge, const std::string& zone)
{
    // Zones keep the order in which they were first met.
    if (!zone.empty() && std::find(badge.zones.begin(), badge.zones.end(), zone) == badge.zones.end())
        badge.zones.push_back(zone);
}

} // namespace

BadgeBook::BadgeBook(BadgeDatabase& data)
{
    data.OpenDatabase();
    sqlite3* db = data.Handle();
    {
        TableReader rows(db, "badges",
                         {"Badge", "DisplayName", "Type", "Description", "Notes", "BundleKey", "SetTitleIds",
                          "Alignment", "Sex", "Moralities", "InTotals", "Released", "BadgeText", "Effect", "Links",
                          "Icon"});
        while (rows.Next()) {
            const std::string displayName = rows.Text(1);
            // A database without bundle keys: the display name stands for the badge.
            std::string key = rows.Text(5);
            if (key.empty())
                key = displayName;
            // emplace leaves an existing entry alone, so the first row of a key fixes the badge's
            // position and its single-valued fields. Rows with keys A, B, A make two badges, and
            // at->second is 0 for the third row. Later rows add their name, icon and badge text,
            // and fill in the set-title ids if these are still empty.
            auto [at, added] = byKey_.emplace(key, static_cast<int>(badges_.size()));
            if (added) {
                BookBadge badge;
                badge.key = key;
                badge.displayName = displayName;
                badge.type = rows.Text(2);
                badge.description = rows.Text(3);
                badge.notes = rows.Text(4);
                badge.setTitleIds = rows.Text(6);
                // NULL, which is also what a missing column reads as, stands for every morality
                // here and for true in InTotals below.
                badge.moralities = rows.Null(9) ? EveryMorality : MoralityBits(rows.Text(9));
                badge.inTotals = rows.Null(10) || rows.Integer(10) != 0;
                badge.released = rows.Text(11);
                badge.badgeText = rows.Text(12);
                badge.effect = rows.Text(13);
                badge.links = SplitLinks(rows.Text(14));
                badges_.push_back(std::move(badge));
                // When two badges share a folded display name, the earlier one keeps it.
                byDisplayName_.emplace(FoldCase(displayName), at->second);
            }
            BookBadge& badge = badges_[static_cast<size_t>(at->second)];
            // names, icons and badgeTexts each grow by one for every row, empty values included,
            // so that one index fits all three. BadgeCardLines relies on this.
            badge.names.push_back({rows.Text(0), rows.Text(7), rows.Text(8)});
            badge.icons.push_back(rows.Text(15));
            badge.badgeTexts.push_back(rows.Text(12));
            if (badge.setTitleIds.empty())
                badge.setTitleIds = rows.Text(6);
            // The Exploration badges name their zone in column Description.
            if (badge.type == "Exploration")
                AddZone(badge, badge.description);
        }
    }
    // A name already taken is not overwritten, so the badge with the lower position wins,
    // whichever kind of name it is. If badge 3 has a variant name equal to the display name of
    // badge 7, IndexNamed returns 3.
    for (size_t i = 0; i < badges_.size(); ++i) {
        const int index = static_cast<int>(i);
        byName_.emplace(FoldCase(badges_[i].key), index);
        byName_.emplace(FoldCase(badges_[i].displayName), index);
        for (const auto& name : badges_[i].names)
            byName_.emplace(FoldCase(name.name), index);
    }
    {
        TableReader rows(db, "places", {"Badge", "Zone", "X", "Y", "Z", "Kind", "Text"});
        while (rows.Next()) {
            // Rows of this table may use any name of the badge, in any letter case; rows that
            // match no badge are skipped.
            const auto found = byName_.find(FoldCase(rows.Text(0)));
            if (found == byName_.end())
                continue;
            BookBadge& badge = badges_[static_cast<size_t>(found->second)];
            BookPlace place{rows.Text(1), rows.At(2), rows.Text(5), rows.Text(6)};
            // Every name of a badge has its row: one place once.
            const bool known = std::any_of(badge.places.begin(), badge.places.end(), [&](const BookPlace& p) {
                return p.zone == place.zone && p.at == place.at && p.kind == place.kind;
            });
            if (!known) {
                // The zone is read before the move below takes the place's strings. The text plays
                // no part in the comparison above, so among places with equal zone, position and
                // kind the first row's text stays.
                AddZone(badge, place.zone);
                badge.places.push_back(std::move(place));
            }
        }
    }
    {
        TableReader rows(db, "requirements",
                         {"Badge", "Requirement", "Kind", "Alternative", "Zone", "X", "Y", "Z", "Number", "Count",
                          "Text", "Target", "Marker", "Inscription"});
        while (rows.Next()) {
            // Unlike places, requirements are matched by the exact bundle key, letter case
            // included.
            const auto found = byKey_.find(rows.Text(0));
            if (found == byKey_.end())
                continue;
            BookBadge& badge = badges_[static_cast<size_t>(found->second)];
            BookRequirement r;
            r.key = rows.Text(1);
            r.kind = rows.Text(2);
            // Without a number, all requirements of a badge fall into alternative 1 and so form a
            // single way to earn it.
            r.alternative = rows.Null(3) ? 1 : static_cast<int>(rows.Integer(3));
            r.zone = rows.Text(4);
            r.at = rows.At(5);
            r.number = rows.Text(8);
            r.count = rows.Null(9) ? 0 : static_cast<int>(rows.Integer(9));
            r.text = rows.Text(10);
            r.target = rows.Text(11);
            r.marker = rows.Text(12);
            r.inscription = rows.Text(13);
            AddZone(badge, r.zone);
            badge.requirements.push_back(std::move(r));
        }
    }
    // Runs after the requirements are read, because their texts are searched too. Zones and place
    // texts are not part of the search text.
    for (BookBadge& badge : badges_) {
        std::string text = badge.displayName;
        for (const auto& name : badge.names)
            text += '\n' + name.name;
        for (const auto& badgeText : badge.badgeTexts)
            text += '\n' + badgeText;
        text += '\n' + badge.description + '\n' + badge.notes;
        for (const auto& r : badge.requirements)
            text += '\n' + r.text;
        badge.searchText = SearchFold(text);
    }
}

int BadgeBook::IndexOfDisplayName(std::string_view displayName) const
{
    const auto found = byDisplayName_.find(FoldCase(displayName));
    return found == byDisplayName_.end() ? -1 : found->second;
}

int BadgeBook::IndexOfKey(std::string_view key) const
{
    const auto found = byKey_.find(std::string(key));
    return found == byKey_.end() ? -1 : found->second;
}

int BadgeBook::IndexNamed(std::string_view name) const
{
    const auto found = byName_.find(FoldCase(name));
    return found == byName_.end() ? -1 : found->second;
}

std::vector<int> BadgeBook::IndexesNamedLike(std::string_view text) const
{
    const std::string needle = SearchFold(text);
    std::vector<int> found;
    for (size_t i = 0; i < badges_.size(); ++i) {
        // The names are folded again on each call because searchText also holds descriptions,
        // notes and requirement texts, which would match badges not named like the text.
        bool named = FoldedContains(SearchFold(badges_[i].displayName), needle);
        for (const auto& name : badges_[i].names)
            named = named || FoldedContains(SearchFold(name.name), needle);
        if (named)
            found.push_back(static_cast<int>(i));
    }
    return found;
}

std::vector<std::string> BadgeBook::Types() const
{
    std::set<std::string> types;
    // A badge without a type adds an empty string to the result. Zones has no such entry, since
    // AddZone rejects empty names.
    for (const auto& badge : badges_)
        types.insert(badge.type);
    return {types.begin(), types.end()};
}

std::vector<std::string> BadgeBook::Zones() const
{
    std::set<std::string> zones;
    for (const auto& badge : badges_)
        zones.insert(badge.zones.begin(), badge.zones.end());
    return {zones.begin(), zones.end()};
}

std::string BadgeBook::IconPng(BadgeDatabase& data, const std::string& path) const
{
    data.OpenDatabase();
    sqlite3_stmt* s = nullptr;
    // A failed prepare gives the same empty result as an unknown path, so callers cannot tell the
    // two apart.
    if (sqlite3_prepare_v2(data.Handle(), "select Png from icons where Path = ?1", -1, &s, nullptr) != SQLITE_OK)
        return {};   // a database without icons
    sqlite3_bind_text(s, 1, path.data(), static_cast<int>(path.size()), SQLITE_TRANSIENT);
    std::string png;
    if (sqlite3_step(s) == SQLITE_ROW) {
        const void* blob = sqlite3_column_blob(s, 0);
        // The blob belongs to the statement and goes when it is finalized, so the bytes are copied
        // first.
        png.assign(static_cast<const char*>(blob), static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    }
    sqlite3_finalize(s);
    return png;
}

} // namespace hl
