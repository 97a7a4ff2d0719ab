#include "badgedb/BadgeKeyLookup.h"

#include "host/EngineError.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace hl {

namespace {

constexpr std::string_view LookupStatement = "select DisplayName from badges where Badge = ?";
constexpr std::string_view CopyStatement =
    "insert into temp.badge_key_copy (Badge, DisplayName) select Badge, DisplayName from badges";
constexpr std::string_view CopyLookupStatement =
    "select DisplayName from temp.badge_key_copy where Badge = ? order by rowid limit 1";

sqlite3_stmt* Prepare(sqlite3* db, std::string_view sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

bool Execute(sqlite3* db, const std::string& sql)
{
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The steps of SQLite's plan for `sql` (the detail column of EXPLAIN QUERY
// PLAN); nothing when it cannot be prepared.
std::optional<std::vector<std::string>> PlanOf(sqlite3* db, std::string_view sql)
{
    sqlite3_stmt* plan = Prepare(db, "explain query plan " + std::string(sql));
    if (!plan)
        return std::nullopt;
    std::vector<std::string> steps;
    int rc;
    while ((rc = sqlite3_step(plan)) == SQLITE_ROW) {
        const auto* detail = reinterpret_cast<const char*>(sqlite3_column_text(plan, 3));
        steps.emplace_back(detail ? detail : "");
    }
    sqlite3_finalize(plan);
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return steps;
}

// The declared type that SQLite itself gives a copy of badges.Badge: one of
// TEXT, NUM, INT, REAL or none, naming the column's affinity.
std::optional<std::string> AffinityTypeOfBadge(sqlite3* db)
{
    if (!Execute(db, "create temp table badge_key_affinity as select Badge from badges limit 0"))
        return std::nullopt;
    std::optional<std::string> type;
    if (sqlite3_stmt* info = Prepare(db, "pragma temp.table_info(badge_key_affinity)")) {
        if (sqlite3_step(info) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(info, 2));
            type = text ? text : "";
        }
        sqlite3_finalize(info);
    }
    Execute(db, "drop table temp.badge_key_affinity");
    if (type && !std::all_of(type->begin(), type->end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        return std::nullopt;
    return type;
}

std::string QuotedIdentifier(std::string_view name)
{
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    quoted += '"';
    return quoted;
}

} // namespace

BadgeKeyLookup::BadgeKeyLookup(sqlite3* db) : db_(db)
{
    statement_ = Prepare(db_, LookupStatement);
    if (!statement_)
        throw EngineError(sqlite3_errmsg(db_));
    if (BuildCopy()) {
        if (sqlite3_stmt* copyLookup = Prepare(db_, CopyLookupStatement)) {
            sqlite3_finalize(statement_);
            statement_ = copyLookup;
            servedFromCopy_ = true;
        }
    }
}

BadgeKeyLookup::~BadgeKeyLookup()
{
    sqlite3_finalize(statement_);
    if (servedFromCopy_)
        Execute(db_, "drop table if exists temp.badge_key_copy");
}

bool BadgeKeyLookup::BuildCopy()
{
    // A lookup that SQLite serves through an index is fast as it is.
    const auto lookupPlan = PlanOf(db_, LookupStatement);
    if (!lookupPlan)
        return false;
    for (const auto& step : *lookupPlan)
        if (step.starts_with("SEARCH"))
            return false;

    const char* declaredType = nullptr;
    const char* collation = nullptr;
    if (sqlite3_table_column_metadata(db_, nullptr, "badges", "Badge", &declaredType, &collation, nullptr, nullptr,
                                      nullptr)
            != SQLITE_OK
        || !collation)
        return false;   // badges is a view, or something else this copy would not reproduce
    const std::string collationName = collation;
    const auto type = AffinityTypeOfBadge(db_);
    if (!type)
        return false;

    Execute(db_, "drop table if exists temp.badge_key_copy");
    if (!Execute(db_, "create temp table badge_key_copy (Badge " + *type + " collate "
                          + QuotedIdentifier(collationName) + ", DisplayName)"))
        return false;
    auto fail = [this] {
        Execute(db_, "drop table if exists temp.badge_key_copy");
        return false;
    };
    // The copy must meet the rows in the order in which the lookup's own
    // scan meets them, so that the lowest rowid of the copy among equal keys
    // is the row that the lookup returns first.
    const auto copyPlan = PlanOf(db_, CopyStatement);
    if (!copyPlan || *copyPlan != *lookupPlan)
        return fail();
    if (!Execute(db_, std::string(CopyStatement))
        || !Execute(db_, "create index temp.badge_key_copy_badge on badge_key_copy (Badge)"))
        return fail();
    return true;
}

std::optional<std::string> BadgeKeyLookup::Find(std::string_view key)
{
    if (auto known = answers_.find(key); known != answers_.end())
        return known->second;
    if (answers_.size() >= RememberedAnswers)
        answers_.clear();
    auto answer = Ask(key);
    answers_.emplace(std::string(key), answer);
    return answer;
}

std::optional<std::string> BadgeKeyLookup::Ask(std::string_view key)
{
    sqlite3_reset(statement_);
    // An empty view may have no data pointer, which SQLite would bind as NULL.
    sqlite3_bind_text(statement_, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(statement_);
    std::optional<std::string> result;
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, 0));
        result.emplace(text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, 0)))
                            : std::string());
    } else if (rc != SQLITE_DONE) {
        std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(statement_);
        throw EngineError(message);
    }
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    return result;
}

} // namespace hl
