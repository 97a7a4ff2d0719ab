// A scratch directory for one test, made the current directory while the
// test runs (the badge database and the settings file are looked up there),
// with helpers to write files and a badge database.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hl::test {

struct BadgeRow {
    std::optional<std::string> Badge;
    std::optional<std::string> DisplayName;
    std::optional<std::string> Type;
    std::optional<std::string> Description;
    std::optional<std::string> Notes;
};

// A row of the badge table as the shipped database has it, with the content
// package's key of the badge and whom the name is shown to.
struct KeyedBadgeRow {
    std::string Badge;
    std::string DisplayName;
    std::string Type;
    std::string BundleKey;
    std::string Alignment;   // "hero", "villain", "praetorian" joined by "/"; "" for all
    std::string Sex;         // "M", "F" or ""
};

// A row of table places: a badge (as column Badge names it), its zone,
// coordinates (NULL when none), what stands there and a plaque's text.
struct PlaceRow {
    std::string Badge;
    std::string Zone;
    std::optional<std::array<double, 3>> At;
    std::string Kind = "badge";
    std::string Text;
};

// A row of table requirements: a requirement's place (one row per
// alternative); Badge is the badge's BundleKey.
struct RequirementRow {
    std::string Badge;
    std::string Requirement;
    std::string Kind = "location";
    int Alternative = 1;
    std::string Zone;
    std::optional<std::array<double, 3>> At;
    std::string Number;
    std::string Text;
    std::string Marker;
};

class TestWorkspace {
public:
    TestWorkspace();
    ~TestWorkspace();
    TestWorkspace(const TestWorkspace&) = delete;
    TestWorkspace& operator=(const TestWorkspace&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // Root()/relative as a string.
    std::string Path(const std::string& relative) const;

    void Write(const std::string& relative, const std::string& bytes) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    void MakeDirectory(const std::string& relative) const;

    // Writes ./default.sqlite with table badges (Badge, DisplayName, Type,
    // Description, Notes, X, Y, Z) holding `rows`.
    void WriteBadgeDatabase(const std::vector<BadgeRow>& rows) const;
    // Writes ./default.sqlite with table badges in the shipped database's
    // columns (Badge, DisplayName, Type, Description, Notes, X, Y, Z,
    // BundleKey, SetTitleIds, Alignment, Sex) holding `rows`.
    void WriteKeyedBadgeDatabase(const std::vector<KeyedBadgeRow>& rows) const;
    // Adds table gameids (GameId, letter case ignored; Badge) holding the
    // pairs (game id, badge) to ./default.sqlite.
    void WriteGameIds(const std::vector<std::pair<std::string, std::string>>& ids) const;

    // Adds table places (Badge, Zone, X, Y, Z, Kind, Text) holding `rows`
    // to ./default.sqlite.
    void WritePlaces(const std::vector<PlaceRow>& rows) const;
    // Adds table requirements (the shipped database's columns) holding
    // `rows` to ./default.sqlite; a badges table without BundleKey gets one
    // equal to Badge.
    void WriteRequirements(const std::vector<RequirementRow>& rows) const;

private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
};

// Every regular file below `dir` (relative path) with its bytes; the lock
// files and the journal beside the lists left out.
std::map<std::string, std::string> SnapshotFiles(const std::filesystem::path& dir);

// A chat log line: the 20-byte time stamp column, then `text`.
std::string ChatLine(const std::string& text);
// Lines joined with CR LF after each.
std::string CrLf(const std::vector<std::string>& lines);

// `text` with every '/' made the system's path separator, as the program
// shows a path it has joined: the expected form of such lines.
std::string Native(std::string text);
std::vector<std::string> Native(std::vector<std::string> lines);

} // namespace hl::test
