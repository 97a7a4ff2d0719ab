// The badge database: the one connection to the badge database
// ("./default.sqlite" in the current working directory, opened read-only and
// never created), the four query objects every statement runs on, and the two
// lookups that the import and the report share.
#pragma once

#include "badgedb/BadgeKeyLookup.h"
#include "badgedb/Query.h"

#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace hl {

class OutputPane;

inline constexpr const char* BadgeDatabaseName = "./default.sqlite";

class BadgeDatabase {
public:
    BadgeDatabase();
    ~BadgeDatabase();   // closes explorationZones, badgeRows, then the connection
    BadgeDatabase(const BadgeDatabase&) = delete;
    BadgeDatabase& operator=(const BadgeDatabase&) = delete;

    // Connects unless connected. Throws EngineError naming the path when the
    // database cannot be opened (a missing file is not created).
    void OpenDatabase();
    // Closes badgeRows, then explorationZones, then the connection; nothing when closed.
    void CloseDatabase();
    bool Connected() const { return db_ != nullptr; }

    // The display name of the first row whose Badge is `key`; otherwise `key`
    // itself, after appending "ERROR <key> badge not found." to `pane` (and
    // setting `*unknown`, when given, to whether that happened).
    std::string LookupDisplayName(std::string_view key, OutputPane& pane, bool* unknown = nullptr);
    // The number of distinct display names among the rows of `type`.
    int CountBadgesOfType(std::string_view type);

    sqlite3* Handle() const { return db_; }

    Query badgeRows;
    Query requirementRows;
    Query typeCount;
    Query explorationZones;

    // Whether the lookups of this connection come from an indexed copy of
    // the keys (the table has no index that serves them); false before the
    // first lookup.
    bool LookupsServedFromCopy() const { return keyLookup_ && keyLookup_->ServedFromCopy(); }

private:
    sqlite3* db_ = nullptr;
    std::unique_ptr<BadgeKeyLookup> keyLookup_;   // made at the first lookup of a connection
};

} // namespace hl
