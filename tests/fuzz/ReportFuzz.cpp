// Fuzz target: the character report and the missing badge listings on
// arbitrary database rows (NULLs, empty texts, quotes, slashes) and an
// arbitrary badge list file.
//
// Input: a first byte choosing the database's form, then rows, one per line
// up to the first empty line, fields Badge|DisplayName|Type|Description|Notes
// separated by "|" ("~" alone is NULL, a missing field is NULL), then the
// bytes of the badge list file. Forms: the full table; the table without
// Notes; the rows' bytes as the database file (not a database).
//
// Checks the report's ERROR lines, counts and summary against a model of the
// rows; that each type's listing names exactly the badges of that type the
// character lacks; that every listing runs without error on the full table;
// and that nothing but an EngineError escapes.
#include "FuzzSupport.h"

#include "badgedb/BadgeDatabase.h"
#include "badgedb/CharacterReport.h"
#include "chatlog/ChatLine.h"
#include "host/EngineError.h"
#include "host/LinesPane.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"

#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace hl::fuzz {

namespace {

using Field = std::optional<std::string>;
using Row = std::array<Field, 5>;

enum class Form { Full, NoNotes, NotADatabase };

class Host : public ReportHost {
public:
    std::string Caption() const override { return caption; }
    void SetCaption(const std::string& text) override { caption = text; }
    void SelectBadgeType(int) override {}
    void EnableBadgeTypes() override {}
    std::string caption = "Honor Ledger";
};

std::vector<Row> ParseRows(std::string_view text)
{
    std::vector<Row> rows;
    LineSplitter lines(text);
    std::string_view line;
    while (lines.Next(line) && rows.size() < 64) {
        Row row;
        size_t field = 0;
        size_t start = 0;
        while (field < row.size()) {
            size_t bar = std::min(line.find('|', start), line.size());
            std::string_view value = line.substr(start, bar - start);
            if (value != "~")
                row[field] = std::string(value);
            ++field;
            if (bar == line.size())
                break;
            start = bar + 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void WriteDatabase(Form form, const std::vector<Row>& rows, std::string_view raw)
{
    std::error_code ec;
    fs::remove("default.sqlite", ec);
    if (form == Form::NotADatabase) {
        WriteFileAtomically("default.sqlite", raw);
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_open("default.sqlite", &db);
    sqlite3_exec(db, "pragma journal_mode=off; pragma synchronous=off; begin;", nullptr, nullptr, nullptr);
    const bool notes = form == Form::Full;
    sqlite3_exec(db,
                 notes ? "create table badges (Badge, DisplayName, Type, Description, Notes, X, Y, Z)"
                       : "create table badges (Badge, DisplayName, Type, Description, X, Y, Z)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       notes ? "insert into badges values (?, ?, ?, ?, ?, 1, 2, 3)"
                             : "insert into badges values (?, ?, ?, ?, 1, 2, 3)",
                       -1, &insert, nullptr);
    for (const Row& row : rows) {
        for (int i = 0; i < (notes ? 5 : 4); ++i) {
            if (row[static_cast<size_t>(i)])
                sqlite3_bind_text(insert, i + 1, row[static_cast<size_t>(i)]->data(),
                                  static_cast<int>(row[static_cast<size_t>(i)]->size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(insert, i + 1);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

std::string TextOf(const Field& f) { return f ? *f : std::string(); }

// The report of `list` against `rows`, worked out without the database.
void CheckReport(const std::vector<Row>& rows, const CharacterReport& report, const LinesPane& pane)
{
    std::vector<std::string> errors;
    int total = 0;
    std::array<int, SummaryTypes.size()> counts{};
    for (const std::string& entry : report.ReportList().Entries()) {
        if (!NameFilter(entry))
            continue;
        const Row* first = nullptr;
        for (const Row& row : rows) {
            if (row[1] && *row[1] == entry) {
                first = &row;
                break;
            }
        }
        if (!first) {
            errors.push_back("ERROR: Badge " + entry + " is not in database");
            continue;
        }
        ++total;
        for (size_t t = 0; t < SummaryTypes.size(); ++t)
            if (TextOf((*first)[2]) == SummaryTypes[t].word)
                ++counts[t];
    }
    FUZZ_CHECK(report.BadgeTotal() == total);
    FUZZ_CHECK(report.TypeCounters() == counts);
    const auto& lines = pane.Lines();
    FUZZ_CHECK(lines.size() == errors.size() + 15);
    FUZZ_CHECK(std::equal(errors.begin(), errors.end(), lines.begin()));
    FUZZ_CHECK(lines[errors.size()] == "Loaded " + std::to_string(total) + " badges for Hero");

    std::set<std::string> exploration;
    for (const Row& row : rows)
        if (row[1] && TextOf(row[2]) == "Exploration")
            exploration.insert(*row[1]);
    const int left = static_cast<int>(exploration.size()) - counts[0];
    FUZZ_CHECK(lines[errors.size() + 1]
               == " " + std::to_string(counts[0]) + " Exploration badges"
                      + (left > 0 ? ", " + std::to_string(left) + " left to collect" : ""));
}

// The listing of one type word: pairs of name and description lines
// between the three header lines and a final empty line.
void CheckTypeListing(const std::vector<Row>& rows, const CharacterReport& report, const std::string& type,
                      const std::vector<std::string>& lines)
{
    FUZZ_CHECK(lines.size() >= 4 && (lines.size() - 4) % 2 == 0);
    FUZZ_CHECK(lines[0] == "-----------" && lines[1] == type && lines[2] == "-----------" && lines.back().empty());
    std::multiset<std::string> listed;
    for (size_t i = 3; i + 1 < lines.size(); i += 2) {
        FUZZ_CHECK(lines[i].starts_with("  ") && lines[i + 1].starts_with("     (") && lines[i + 1].ends_with(")"));
        listed.insert(lines[i].substr(2));
    }
    // Distinct rows of the type, by their three shown columns.
    std::set<std::array<Field, 3>> distinct;
    std::multiset<std::string> lacking;
    for (const Row& row : rows) {
        if (TextOf(row[2]) != type || !distinct.insert({row[1], row[3], row[4]}).second)
            continue;
        if (!report.ReportList().Contains(TextOf(row[1])))
            lacking.insert(TextOf(row[1]));
    }
    FUZZ_CHECK(listed == lacking);
}

} // namespace

void CheckReportAndListings(std::string_view input)
{
    if (input.empty())
        return;
    const unsigned char choice = static_cast<unsigned char>(input[0]);
    const Form form = choice % 8 == 6 ? Form::NoNotes : choice % 8 == 7 ? Form::NotADatabase : Form::Full;
    input.remove_prefix(1);
    const size_t split = input.find("\n\n");
    const std::string_view rowText = input.substr(0, split);
    const std::string_view listBytes = split == std::string_view::npos ? std::string_view() : input.substr(split + 2);
    const std::vector<Row> rows = ParseRows(rowText);

    EnterScratch("report");
    WriteDatabase(form, rows, rowText);
    WriteFileAtomically("Hero.txt", listBytes);

    BadgeDatabase data;
    LinesPane pane;
    Host host;
    CharacterReport report(data, pane, host);
    try {
        report.LoadReport("Hero.txt");
    } catch (const EngineError&) {
        FUZZ_CHECK(form == Form::NotADatabase);
        return;
    }
    FUZZ_CHECK(form != Form::NotADatabase);
    FUZZ_CHECK(host.caption == "Hero");
    CheckReport(rows, report, pane);

    for (int index = -1; index <= static_cast<int>(BadgeTypeChoices.size()); ++index) {
        try {
            report.ShowBadgeType(index);
        } catch (const EngineError& e) {
            const std::string message = e.what();
            FUZZ_CHECK(index == static_cast<int>(BadgeTypeChoices.size())
                       || (form == Form::NoNotes && message == "no such column: Notes"));
            continue;
        }
        FUZZ_CHECK(index < static_cast<int>(BadgeTypeChoices.size()));
        if (index < 1)
            FUZZ_CHECK(pane.Lines().size() == 15);
        else if (index != 1 && index != 8)
            CheckTypeListing(rows, report, BadgeTypeChoices[static_cast<size_t>(index)], pane.Lines());
        else
            FUZZ_CHECK(pane.Lines().size() >= 3);
    }
}

} // namespace hl::fuzz

HONORLEDGER_FUZZ_TARGET(hl::fuzz::CheckReportAndListings)
