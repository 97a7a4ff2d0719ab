/*
 * Runs one SQL statement at a time through SQLite and copies its whole result into memory, so
 * moving between rows makes no SQLite calls. Open prepares the text if it changed, binds the
 * values, steps to the end and resets the statement; First, Next and the field readers then work
 * on the copied rows. Close drops those rows but keeps the prepared statement, which Finalize
 * releases. SetStatement closes the query, so a new text or new values take effect at the next
 * Open.
 */
#include "badgedb/Query.h"

#include "badgedb/BadgeDatabase.h"
#include "host/EngineError.h"

#include <sqlite3.h>

#include <cstdlib>

namespace hl {

Query::Query(BadgeDatabase& database, std::string fixedStatement)
    : database_(database), statement_(std::move(fixedStatement))
{
}

Query::~Query() { Finalize(); }

void Query::SetStatement(std::string statement, std::vector<std::string> values)
{
    Close();
    statement_ = std::move(statement);
    values_ = std::move(values);
}

void Query::Open()
{
    if (active_)
        return;
    sqlite3* db = database_.Handle();
    if (!db)
        throw EngineError("Database not connected");
    if (!prepared_ || preparedText_ != statement_) {
        Finalize();
        if (sqlite3_prepare_v2(db, statement_.c_str(), static_cast<int>(statement_.size()), &prepared_, nullptr)
            != SQLITE_OK) {
            // Copied before Finalize, because later SQLite calls on the connection may replace the
            // message.
            std::string message = sqlite3_errmsg(db);
            Finalize();
            throw EngineError(message);
        }
        preparedText_ = statement_;
    }
    sqlite3_reset(prepared_);
    sqlite3_clear_bindings(prepared_);
    // SQLite numbers parameters from 1, so values_[0] goes to the first "?". SQLITE_STATIC makes
    // SQLite keep the pointers without copying, so values_ must stay unchanged until the stepping
    // below ends; the next Open clears the old bindings before it steps again.
    for (size_t i = 0; i < values_.size(); ++i)
        sqlite3_bind_text(prepared_, static_cast<int>(i + 1), values_[i].data(), static_cast<int>(values_[i].size()),
                          SQLITE_STATIC);

    columns_.clear();
    rows_.clear();
    const int columnCount = sqlite3_column_count(prepared_);
    for (int c = 0; c < columnCount; ++c)
        columns_.emplace_back(sqlite3_column_name(prepared_, c));
    int rc;
    while ((rc = sqlite3_step(prepared_)) == SQLITE_ROW) {
        std::vector<std::string> row(static_cast<size_t>(columnCount));
        for (int c = 0; c < columnCount; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prepared_, c));
            // An SQL NULL gives a null pointer and leaves the cell empty.
            if (text)
                row[static_cast<size_t>(c)].assign(text, static_cast<size_t>(sqlite3_column_bytes(prepared_, c)));
        }
        rows_.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        std::string message = sqlite3_errmsg(db);
        rows_.clear();
        sqlite3_reset(prepared_);
        throw EngineError(message);
    }
    sqlite3_reset(prepared_);
    active_ = true;
    current_ = 0;
}

void Query::Close()
{
    active_ = false;
    rows_.clear();
    current_ = 0;
}

void Query::First() { current_ = 0; }

void Query::Next()
{
    if (current_ < rows_.size())
        ++current_;
}

std::string Query::FieldText(std::string_view column) const
{
    if (Eof())
        return {};
    // Without a current row the function has returned already, so an unknown column throws only
    // while a row is current.
    for (size_t c = 0; c < columns_.size(); ++c)
        if (sqlite3_stricmp(columns_[c].c_str(), std::string(column).c_str()) == 0)
            return rows_[current_][c];
    throw EngineError("Field not found : \"" + std::string(column) + "\"");
}

long long Query::FieldInteger(std::string_view column) const
{
    std::string text = FieldText(column);
    // Reads leading digits only: "160 161" gives 160, and empty or non-numeric text gives 0.
    return std::strtoll(text.c_str(), nullptr, 10);
}

void Query::Finalize()
{
    Close();
    if (prepared_) {
        sqlite3_finalize(prepared_);
        prepared_ = nullptr;
    }
    preparedText_.clear();
}

} // namespace hl
