// The type of each badge list entry, found as the report finds it (the Type
// of the first row of table badges whose DisplayName is the entry), for a
// whole roster of lists. When the database compares display names byte for
// byte (text values, UTF-8, a column without NOCASE or RTRIM) the rows are
// read once and an entry is found in memory; otherwise, and for a display
// name whose rows disagree about the type, each entry is one query.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

namespace hl {

class Query;

// How the report looks up one entry of a badge list: the Type of the first
// row whose DisplayName is `entry` (exact comparison), run on `query`;
// nothing when no row has that display name.
std::optional<std::string> LookupEntryType(Query& query, const std::string& entry);

class EntryTypes {
public:
    // Runs its queries on `query`, an open database's; throws EngineError on
    // a database error.
    explicit EntryTypes(Query& query);

    std::optional<std::string> Find(const std::string& entry);

    // Whether the rows were read at once (for tests).
    bool InMemory() const { return inMemory_; }

private:
    Query& query_;
    bool inMemory_ = false;
    // Each display name's type; nothing for a name whose rows disagree.
    std::unordered_map<std::string, std::optional<std::string>> types_;
};

} // namespace hl
