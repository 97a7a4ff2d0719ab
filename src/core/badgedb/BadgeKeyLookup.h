// Badge key to display name on one connection, as fast with as without an
// index on badges(Badge), with exactly the answers of
//     select DisplayName from badges where Badge = ?
// (its first row).
//
// When SQLite looks the key up through an index, that statement itself
// serves every lookup. When it would scan the table for every key, the
// pairs (Badge, DisplayName) are copied once, in the order of that scan,
// into a temporary table whose Badge column has the original's affinity and
// collation, with an index on it. SQLite then compares keys in the copy
// exactly as in the original (case-blind under COLLATE NOCASE, the text
// "123" equal to the integer 123 in a numeric column, NULLs equal to
// nothing, BLOBs never equal to text), and the lowest rowid among equal keys
// is the row the scan would have met first.
//
// The answers are remembered for the life of the connection, whose one read
// transaction sees the database unchanged: a log names the same few hundred
// badges again and again.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace hl {

class BadgeKeyLookup {
public:
    // Prepares the lookup on `db`, which must stay open while this lives.
    // Throws EngineError with SQLite's message when the statement cannot be
    // prepared (no table badges, no column Badge or DisplayName, ...).
    explicit BadgeKeyLookup(sqlite3* db);
    ~BadgeKeyLookup();
    BadgeKeyLookup(const BadgeKeyLookup&) = delete;
    BadgeKeyLookup& operator=(const BadgeKeyLookup&) = delete;

    // The DisplayName of the first row whose Badge equals `key` (a NULL
    // display name reads as empty); nothing when no row matches.
    std::optional<std::string> Find(std::string_view key);

    // Whether the lookups are served from the indexed copy (the table itself
    // has no index that SQLite uses for them).
    bool ServedFromCopy() const { return servedFromCopy_; }

    // At most this many answers are remembered; then they are forgotten and
    // remembered afresh, so that a log of endless distinct keys cannot fill
    // the memory.
    static constexpr size_t RememberedAnswers = 65536;

private:
    bool BuildCopy();
    std::optional<std::string> Ask(std::string_view key);

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };

    sqlite3* db_;
    std::unordered_map<std::string, std::optional<std::string>, KeyHash, std::equal_to<>> answers_;
    sqlite3_stmt* statement_ = nullptr;
    bool servedFromCopy_ = false;
};

} // namespace hl
