#include "roster/Roster.h"

#include "journal/CharacterProfile.h"
#include "journal/JournalCharacters.h"

#include "badgedb/BadgeDatabase.h"
#include "badgedb/CharacterReport.h"
#include "badgedb/EntryTypes.h"
#include "lists/CharacterFiles.h"
#include "chatlog/ChatLine.h"
#include "host/EngineError.h"
#include "text/BadgeList.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"

#include <algorithm>
#include <cstring>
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
    MoralityMask moralities;   // who can earn it
    bool counted;              // whether it counts in totals
};
constexpr std::uint32_t Unknown = 1000;
constexpr std::uint32_t Skipped = 1001;

// Every distinct entry text with its kind, in an open-addressing table over
// one block of text: the lists of 300 characters hold half a million entries
// of a few thousand texts, so this lookup is most of the roster's work. A
// slot holds 8 bytes (a part of the hash and the entry's number), so the
// table stays in the processor's cache.
class EntryKinds {
public:
    EntryKinds(EntryTypes& types, FoldedNames& names, const BadgeReach& reach)
        : types_(types), names_(names), reach_(reach), slots_(1u << 13)
    {
    }

    EntryKind Find(std::string_view entry)
    {
        const std::uint64_t hash = Hash(entry);
        const std::uint32_t tag = static_cast<std::uint32_t>(hash >> 32) | 1;   // never 0, an empty slot's
        size_t i = hash & (slots_.size() - 1);
        while (slots_[i].tag != 0) {
            const Slot& slot = slots_[i];
            if (slot.tag == tag) {
                const Entry& known = entries_[slot.entry];
                if (known.length == entry.size()
                    && std::string_view(texts_).substr(known.offset, known.length) == entry)
                    return known.kind;
            }
            i = (i + 1) & (slots_.size() - 1);
        }
        const EntryKind kind = Classify(entry);
        slots_[i] = {tag, static_cast<std::uint32_t>(entries_.size())};
        entries_.push_back({hash, static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(entry.size()), kind});
        texts_.append(entry);
        if (entries_.size() * 2 > slots_.size())
            Grow();
        return kind;
    }

private:
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t entry = 0;
    };
    struct Entry {
        std::uint64_t hash;
        std::uint32_t offset;
        std::uint32_t length;
        EntryKind kind;
    };

    // A fast hash of short texts, eight bytes at a time.
    static std::uint64_t Hash(std::string_view text)
    {
        std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ text.size();
        size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull;
            hash ^= hash >> 31;
        }
        // The last bytes: the last eight of a longer text (some hashed
        // twice), else each byte, never a copy of varying length, which
        // stalls the load after it.
        std::uint64_t rest = 0;
        if (text.size() >= 8)
            std::memcpy(&rest, text.data() + text.size() - 8, 8);
        else
            for (size_t k = 0; k < text.size(); ++k)
                rest |= std::uint64_t(static_cast<unsigned char>(text[k])) << (8 * k);
        hash = (hash ^ rest) * 0x94D049BB133111EBull;
        return hash ^ (hash >> 29);
    }

    EntryKind Classify(std::string_view entry)
    {
        const auto folded =
            names_.numbers.try_emplace(FoldCase(entry), static_cast<std::uint32_t>(names_.numbers.size())).first->second;
        std::uint32_t type = Skipped;
        if (NameFilter(entry)) {
            type = Unknown;
            if (const auto word = types_.Find(std::string(entry))) {
                type = RosterTypes.size();
                for (size_t i = 0; i < RosterTypes.size(); ++i)
                    if (*word == RosterTypes[i])
                        type = static_cast<std::uint32_t>(i);
            }
        }
        return {folded, type, reach_.EarnableBy(entry), reach_.Counted(entry)};
    }

    void Grow()
    {
        std::vector<Slot> grown(slots_.size() * 2);
        for (std::uint32_t number = 0; number < entries_.size(); ++number) {
            const std::uint64_t hash = entries_[number].hash;
            size_t i = hash & (grown.size() - 1);
            while (grown[i].tag != 0)
                i = (i + 1) & (grown.size() - 1);
            grown[i] = {static_cast<std::uint32_t>(hash >> 32) | 1, number};
        }
        slots_.swap(grown);
    }

    EntryTypes& types_;
    FoldedNames& names_;
    const BadgeReach& reach_;
    std::vector<Slot> slots_;   // a power of two, at most half used
    std::vector<Entry> entries_;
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
    const MoralityMask morality = MoralityBit(row.morality);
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
        if (!kind.counted || (kind.moralities & morality) == 0)
            continue;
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

int Roster::TypeCount(const RosterRow& row, size_t typeIndex) const
{
    if (typeIndex >= databaseCounts.size())
        return 0;
    for (size_t m = 0; m < Moralities.size(); ++m)
        if (row.morality == Moralities[m])
            return moralityCounts[m][typeIndex];
    return databaseCounts[typeIndex];
}

std::optional<double> Roster::Share(const RosterRow& row, size_t typeIndex) const
{
    const int count = TypeCount(row, typeIndex);
    if (count <= 0)
        return std::nullopt;
    return 100.0 * row.counts[typeIndex] / count;
}

Roster BuildRoster(BadgeDatabase& data, const std::string& outputDirectory)
{
    data.OpenDatabase();
    Roster roster;
    auto reach = std::make_shared<const BadgeReach>(data);
    for (size_t i = 0; i < RosterTypes.size(); ++i) {
        roster.databaseCounts[i] = reach->CountOfType(RosterTypes[i], "");
        for (size_t m = 0; m < Moralities.size(); ++m)
            roster.moralityCounts[m][i] = reach->CountOfType(RosterTypes[i], Moralities[m]);
    }

    auto names = std::make_shared<FoldedNames>();
    EntryTypes types(data.badgeRows);
    EntryKinds kinds(types, *names, *reach);
    std::vector<std::uint32_t> seenIn;   // per folded name, the stamp of the list it was last met in
    std::uint32_t stamp = 0;
    std::string content;
    // The names the game prints and the moralities, where the journal knows them.
    std::unordered_map<std::string, JournalCharacter> known;
    for (JournalCharacter& c : ReadJournalCharacters(outputDirectory))
        if (!c.printedName.empty() || !c.morality.empty())
            known.emplace(c.listFile, std::move(c));
    const std::string directory = WithTrailingSeparator(outputDirectory);
    for (auto& file : ListCharacterFiles(outputDirectory)) {
        RosterRow& row = roster.rows.emplace_back();
        row.name = std::move(file.name);
        row.path = std::move(file.path);
        if (!known.empty() && row.path.starts_with(directory)) {
            auto found = known.find(row.path.substr(directory.size()));
            if (found != known.end()) {
                if (found->second.printedName != row.name)
                    row.printedName = found->second.printedName;
                row.morality = found->second.morality;
            }
        }
        row.lastChanged = LastChange(row.path);
        try {
            ReadWholeFile(row.path, content);
        } catch (const EngineError& e) {
            row.error = e.what();
            continue;
        }
        CountList(row, content, kinds, seenIn, ++stamp);
    }
    roster.names = std::move(names);
    roster.reach = std::move(reach);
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
