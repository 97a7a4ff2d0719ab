// A read-only query on the badge database: one statement text with its bound
// values, and while open the rows of its result with a current row. Every
// value reads as text; NULL reads as the empty string. The prepared statement
// is kept while the statement text stays the same, so a lookup run once per
// badge line prepares once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace hl {

class BadgeDatabase;

class Query {
public:
    Query(BadgeDatabase& database, std::string fixedStatement = {});
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Replaces the statement text and the values bound to its "?" parameters,
    // in order. Rows held are discarded.
    void SetStatement(std::string statement, std::vector<std::string> values = {});
    // Runs the statement and makes the first row current; nothing when open.
    void Open();
    // Discards the rows; nothing when closed.
    void Close();
    bool Active() const { return active_; }

    void First();
    void Next();
    bool Eof() const { return !active_ || current_ >= rows_.size(); }
    // The number of rows of the result (non-zero exactly when it has rows).
    size_t RowCount() const { return rows_.size(); }

    // The value of a column of the current row; empty without a current row.
    std::string FieldText(std::string_view column) const;
    long long FieldInteger(std::string_view column) const;

    // Releases the prepared statement (when the connection goes).
    void Finalize();

private:
    BadgeDatabase& database_;
    std::string statement_;
    std::vector<std::string> values_;
    sqlite3_stmt* prepared_ = nullptr;
    std::string preparedText_;
    bool active_ = false;
    std::vector<std::string> columns_;
    std::vector<std::vector<std::string>> rows_;
    size_t current_ = 0;
};

} // namespace hl
