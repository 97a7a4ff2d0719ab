#include "roster/Roster.h"

#include "badgedb/BadgeDatabase.h"
#include "badgedb/CharacterReport.h"
#include "chatlog/CharacterFiles.h"
#include "chatlog/ChatLine.h"
#include "host/EngineError.h"
#include "text/BadgeList.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <system_error>
#include <unordered_map>

namespace hl {

namespace {

// What an entry text counts as; every distinct text is looked up once (the
// lists of many characters name the same few thousand badges).
struct EntryKind {
    std::uint32_t folded;   // its number in FoldedNames
    // The type index in RosterTypes, RosterTypes.size() for a type outside
    // the list, Unknown when the database lacks it, Skipped for an entry
    // the report skips.
    std::uint32_t type;
};
constexpr std::uint32_t Unknown = 1000;
constexpr std::uint32_t Skipped = 1001;

// Every distinct entry text with its kind, in an open-addressing table over
// one block of text: the lists of 300 characters hold half a million entries
// of a few thousand texts, so this lookup is most of the roster's work.
class EntryKinds {
public:
    EntryKinds(Query& query, FoldedNames& names) : query_(query), names_(names), slots_(1u << 14) {}

    EntryKind Find(std::string_view entry)
    {
        const std::uint64_t hash = Hash(entry);
        size_t i = hash & (slots_.size() - 1);
        while (slots_[i].used) {
            const Slot& slot = slots_[i];
            if (slot.hash == hash && slot.length == entry.size()
                && std::string_view(texts_).substr(slot.offset, slot.length) == entry)
                return slot.kind;
            i = (i + 1) & (slots_.size() - 1);
        }
        const EntryKind kind = Classify(entry);
        slots_[i] = {hash, static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(entry.size()), kind,
                     true};
        texts_.append(entry);
        if (++used_ * 2 > slots_.size())
            Grow();
        return kind;
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        EntryKind kind{};
        bool used = false;
    };

    static std::uint64_t Hash(std::string_view text) { return std::hash<std::string_view>()(text); }

    EntryKind Classify(std::string_view entry)
    {
        const auto folded =
            names_.numbers.try_emplace(FoldCase(entry), static_cast<std::uint32_t>(names_.numbers.size())).first->second;
        std::uint32_t type = Skipped;
        if (NameFilter(entry)) {
            type = Unknown;
            if (const auto word = LookupEntryType(query_, std::string(entry))) {
                type = RosterTypes.size();
                for (size_t i = 0; i < RosterTypes.size(); ++i)
                    if (*word == RosterTypes[i])
                        type = static_cast<std::uint32_t>(i);
            }
        }
        return {folded, type};
    }

    void Grow()
    {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (!slot.used)
                continue;
            size_t i = slot.hash & (slots_.size() - 1);
            while (slots_[i].used)
                i = (i + 1) & (slots_.size() - 1);
            slots_[i] = slot;
        }
    }

    Query& query_;
    FoldedNames& names_;
    std::vector<Slot> slots_;   // a power of two, at most half used
    size_t used_ = 0;
    std::string texts_;
};

std::optional<std::chrono::system_clock::time_point> LastChange(const std::string& path)
{
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(ToFsPath(path), ec);
    if (ec)
        return std::nullopt;
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(time));
}

void CountList(RosterRow& row, std::string_view content, EntryKinds& kinds, std::vector<std::uint32_t>& seenIn,
               std::uint32_t stamp)
{
    LineSplitter lines(content);
    std::string_view entry;
    while (lines.Next(entry)) {
        const EntryKind kind = kinds.Find(entry);
        // Of entries equal ignoring case only the first counts, as in the
        // report's sorted list.
        if (kind.folded >= seenIn.size())
            seenIn.resize(kind.folded + 1024, 0);
        if (seenIn[kind.folded] == stamp)
            continue;
        seenIn[kind.folded] = stamp;
        row.held.push_back(kind.folded);
        if (kind.type == Skipped)
            continue;
        if (kind.type == Unknown) {
            ++row.unknown;
            continue;
        }
        ++row.total;
        if (kind.type < RosterTypes.size())
            ++row.counts[kind.type];
    }
}

} // namespace

bool Roster::Holds(const RosterRow& row, std::string_view displayName) const
{
    const auto number = names->numbers.find(FoldCase(displayName));
    return number != names->numbers.end()
           && std::find(row.held.begin(), row.held.end(), number->second) != row.held.end();
}

std::optional<double> Roster::Share(const RosterRow& row, size_t typeIndex) const
{
    if (typeIndex >= databaseCounts.size() || databaseCounts[typeIndex] <= 0)
        return std::nullopt;
    return 100.0 * row.counts[typeIndex] / databaseCounts[typeIndex];
}

Roster BuildRoster(BadgeDatabase& data, const std::string& outputDirectory)
{
    data.OpenDatabase();
    Roster roster;
    for (size_t i = 0; i < RosterTypes.size(); ++i)
        roster.databaseCounts[i] = data.CountBadgesOfType(RosterTypes[i]);

    auto names = std::make_shared<FoldedNames>();
    EntryKinds kinds(data.badgeRows, *names);
    std::vector<std::uint32_t> seenIn;   // per folded name, the stamp of the list it was last met in
    std::uint32_t stamp = 0;
    for (auto& file : ListCharacterFiles(outputDirectory)) {
        RosterRow& row = roster.rows.emplace_back();
        row.name = std::move(file.name);
        row.path = std::move(file.path);
        row.lastChanged = LastChange(row.path);
        std::string content;
        try {
            content = ReadWholeFile(row.path);
        } catch (const EngineError& e) {
            row.error = e.what();
            continue;
        }
        CountList(row, content, kinds, seenIn, ++stamp);
    }
    roster.names = std::move(names);
    return roster;
}

std::string LocalTimeText(const std::optional<std::chrono::system_clock::time_point>& time)
{
    if (!time)
        return {};
    const std::time_t seconds = std::chrono::system_clock::to_time_t(*time);
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &seconds) != 0)
        return {};
#else
    if (!localtime_r(&seconds, &local))
        return {};
#endif
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0)
        return {};
    return text;
}

} // namespace hl
