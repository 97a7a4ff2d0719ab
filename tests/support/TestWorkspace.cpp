/*
 * Gives a test its own directory below the system's temporary folder, makes it the current one,
 * and on destruction goes back and deletes the tree. The file helpers join their relative paths to
 * that root. The database helpers share one file, default.sqlite: WriteBadgeDatabase and
 * WriteKeyedBadgeDatabase delete it and start anew, while WriteGameIds, WritePlaces and
 * WriteRequirements add a table to it and so must come after them. The free functions at the end
 * build expected text and take snapshots of a directory for comparison.
 */
#include "support/TestWorkspace.h"

#include "text/FileSystem.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace hl::test {

TestWorkspace::TestWorkspace()
{
    // Must be read before the change of directory below, since the destructor returns to it.
    previous_ = fs::current_path();
    std::random_device rd;
    // Two random numbers in the name make a clash between tests that run at the same time
    // unlikely.
    root_ = fs::temp_directory_path() / ("honorledger-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    fs::create_directories(root_);
    fs::current_path(root_);
}

TestWorkspace::~TestWorkspace()
{
    std::error_code ec;
    // The test directory is left first because some systems refuse to remove a directory that is a
    // process's current one. Errors go into ec, as a destructor must not throw.
    fs::current_path(previous_, ec);
    // Give back write rights taken away by a test before removing.
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    // The iterator yields what lies below the root but not the root itself, so the root needs its
    // own call.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
}

std::string TestWorkspace::Path(const std::string& relative) const { return FromFsPath(root_ / ToFsPath(relative)); }

// Makes missing parent folders and replaces an existing file. Binary mode keeps line ends byte for
// byte on Windows too.
void TestWorkspace::Write(const std::string& relative, const std::string& bytes) const
{
    fs::path p = root_ / ToFsPath(relative);
    if (p.has_parent_path())
        fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + p.string());
}

std::string TestWorkspace::Read(const std::string& relative) const
{
    std::ifstream in(root_ / ToFsPath(relative), std::ios::binary);
    // A missing file throws, so a test cannot mistake it for an empty one.
    if (!in)
        throw std::runtime_error("cannot read " + relative);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TestWorkspace::Exists(const std::string& relative) const { return fs::exists(root_ / ToFsPath(relative)); }

void TestWorkspace::MakeDirectory(const std::string& relative) const { fs::create_directories(root_ / ToFsPath(relative)); }

void TestWorkspace::WriteBadgeDatabase(const std::vector<BadgeRow>& rows) const
{
    const std::string path = (root_ / "default.sqlite").string();
    // Starting without a file also drops the tables that WriteGameIds, WritePlaces or
    // WriteRequirements added earlier.
    fs::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot create test database");
    sqlite3_exec(db,
                 "create table badges (Badge text, DisplayName text, Type text, Description text, Notes text,"
                 " X real, Y real, Z real);"
                 "create index badges_badge on badges(Badge);",
                 nullptr, nullptr, nullptr);
    // One transaction around the inserts spares SQLite a commit to disk for each row.
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // Each row gets the same coordinates 1, 2, 3; the five text columns are parameters.
    sqlite3_prepare_v2(db, "insert into badges values (?,?,?,?,?,1,2,3)", -1, &insert, nullptr);
    for (const auto& row : rows) {
        const std::optional<std::string>* values[] = {&row.Badge, &row.DisplayName, &row.Type, &row.Description,
                                                      &row.Notes};
        for (int i = 0; i < 5; ++i) {
            // An absent value is stored as NULL and an empty string as empty text, so a test can
            // set up either state.
            if (*values[i])
                sqlite3_bind_text(insert, i + 1, (*values[i])->data(), static_cast<int>((*values[i])->size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(insert, i + 1);
        }
        sqlite3_step(insert);
        // A reset keeps the old bindings, which does no harm here because each round binds all
        // five parameters again.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void TestWorkspace::WriteKeyedBadgeDatabase(const std::vector<KeyedBadgeRow>& rows) const
{
    const std::string path = (root_ / "default.sqlite").string();
    std::filesystem::remove(root_ / "default.sqlite");
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot create test database");
    sqlite3_exec(db,
                 "create table badges (Badge text not null, DisplayName text not null, Type text not null,"
                 " Description text, Notes text, X real, Y real, Z real, BundleKey text not null,"
                 " SetTitleIds text, Alignment text, Sex text);"
                 "create index badges_badge on badges(Badge);",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // The six parameters go to columns 1 to 3, 9, 11 and 12. BundleKey therefore fills the fourth
    // question mark although it is the ninth column, and the order of `values` below must follow
    // the question marks, not the table.
    sqlite3_prepare_v2(db, "insert into badges values (?,?,?,'','',null,null,null,?,'',?,?)", -1, &insert, nullptr);
    for (const auto& row : rows) {
        const std::string* values[] = {&row.Badge, &row.DisplayName, &row.Type, &row.BundleKey, &row.Alignment,
                                       &row.Sex};
        for (int i = 0; i < 6; ++i)
            sqlite3_bind_text(insert, i + 1, values[i]->data(), static_cast<int>(values[i]->size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void TestWorkspace::WriteGameIds(const std::vector<std::pair<std::string, std::string>>& ids) const
{
    const std::string path = (root_ / "default.sqlite").string();
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open test database");
    // The nocase primary key makes "Tour1" and "TOUR1" the same id, so the second insert of such a
    // pair fails and the helper throws.
    sqlite3_exec(db, "create table gameids (GameId text primary key collate nocase, Badge text not null)", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "insert into gameids values (?,?)", -1, &insert, nullptr);
    for (const auto& [id, badge] : ids) {
        sqlite3_bind_text(insert, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, badge.data(), static_cast<int>(badge.size()), SQLITE_TRANSIENT);
        const int step = sqlite3_step(insert);
        sqlite3_reset(insert);
        // The result is kept from before the reset, and the statement and the connection are
        // released before the throw.
        if (step != SQLITE_DONE) {
            sqlite3_finalize(insert);
            sqlite3_close(db);
            throw std::runtime_error("cannot write test game ids");
        }
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

void TestWorkspace::WritePlaces(const std::vector<PlaceRow>& rows) const
{
    const std::string path = (root_ / "default.sqlite").string();
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open test database");
    sqlite3_exec(db,
                 "create table places (Badge text not null, Zone text not null, X real, Y real, Z real,"
                 " Kind text not null, Text text)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "insert into places values (?,?,?,?,?,?,?)", -1, &insert, nullptr);
    for (const auto& row : rows) {
        sqlite3_bind_text(insert, 1, row.Badge.data(), static_cast<int>(row.Badge.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, row.Zone.data(), static_cast<int>(row.Zone.size()), SQLITE_TRANSIENT);
        // With At set, its elements 0 to 2 go to parameters 3 to 5; without it all three
        // coordinates are NULL.
        for (int i = 0; i < 3; ++i)
            if (row.At)
                sqlite3_bind_double(insert, 3 + i, (*row.At)[static_cast<size_t>(i)]);
            else
                sqlite3_bind_null(insert, 3 + i);
        sqlite3_bind_text(insert, 6, row.Kind.data(), static_cast<int>(row.Kind.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 7, row.Text.data(), static_cast<int>(row.Text.size()), SQLITE_TRANSIENT);
        const int step = sqlite3_step(insert);
        sqlite3_reset(insert);
        if (step != SQLITE_DONE) {
            sqlite3_finalize(insert);
            sqlite3_close(db);
            throw std::runtime_error("cannot write test places");
        }
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

void TestWorkspace::WriteRequirements(const std::vector<RequirementRow>& rows) const
{
    const std::string path = (root_ / "default.sqlite").string();
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open test database");
    // Fails harmlessly where the column is there already.
    sqlite3_exec(db, "alter table badges add column BundleKey text", nullptr, nullptr, nullptr);
    // sqlite3_exec stops at the first statement that fails. Without a badges table the update
    // fails, the requirements table is not made, and the first insert below throws. Keys that are
    // already set stay, since only NULL ones are filled.
    sqlite3_exec(db,
                 "update badges set BundleKey = Badge where BundleKey is null;"
                 "create table requirements (Badge text not null, Requirement text not null, Kind text not null,"
                 " Alternative integer not null, Zone text, X real, Y real, Z real, Number text, Count integer,"
                 " Text text, Target text, Marker text, Inscription text)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // Count, Target and Inscription are not named here and so stay NULL in each row.
    sqlite3_prepare_v2(db,
                       "insert into requirements (Badge, Requirement, Kind, Alternative, Zone, X, Y, Z, Number,"
                       " Text, Marker) values (?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &insert, nullptr);
    auto text = [&](int i, const std::string& value) {
        sqlite3_bind_text(insert, i, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    };
    for (const auto& row : rows) {
        text(1, row.Badge);
        text(2, row.Requirement);
        text(3, row.Kind);
        sqlite3_bind_int(insert, 4, row.Alternative);
        text(5, row.Zone);
        // X, Y and Z are parameters 6 to 8, so Number follows as 9.
        for (int i = 0; i < 3; ++i)
            if (row.At)
                sqlite3_bind_double(insert, 6 + i, (*row.At)[static_cast<size_t>(i)]);
            else
                sqlite3_bind_null(insert, 6 + i);
        text(9, row.Number);
        text(10, row.Text);
        text(11, row.Marker);
        const int step = sqlite3_step(insert);
        sqlite3_reset(insert);
        if (step != SQLITE_DONE) {
            sqlite3_finalize(insert);
            sqlite3_close(db);
            throw std::runtime_error("cannot write test requirements");
        }
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

std::map<std::string, std::string> SnapshotFiles(const fs::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        // Directories are skipped, so a new empty directory does not show in a snapshot.
        if (!entry.is_regular_file())
            continue;
        // The writer locks' files are empty and never deleted: no data. The
        // journal beside the lists (and its rollback file) is no list: the
        // journal's own tests read it.
        const std::string name = entry.path().filename().string();
        if (name == ".honorledger.lock" || name == "honorledger.ini.lock" || name == "honorledger-journal.sqlite"
            || name == "honorledger-journal.sqlite-journal")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Keys with '/' between the parts, whatever the system's separator.
        std::string key = FromFsPath(fs::relative(entry.path(), dir));
        std::replace(key.begin(), key.end(), PathSeparator, '/');
        // The map is ordered by key, so two snapshots compare equal whatever order the file system
        // lists its entries in.
        files[key] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

std::string ChatLine(const std::string& text) { return "2019-06-15 20:01:02 " + text; }

// {"a", "b"} gives "a\r\nb\r\n"; an empty list gives an empty string.
std::string CrLf(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

// Changes each '/' in the text, also one that is not part of a path; where the separator is '/'
// itself the text comes back unchanged.
std::string Native(std::string text)
{
    std::replace(text.begin(), text.end(), '/', PathSeparator);
    return text;
}

// The list is taken by value, so its lines can be moved through the single-text form while the
// caller's list stays as it was.
std::vector<std::string> Native(std::vector<std::string> lines)
{
    for (auto& line : lines)
        line = Native(std::move(line));
    return lines;
}

} // namespace hl::test
