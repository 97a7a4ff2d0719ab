#include "watch/LiveImport.h"

#include "badgedb/BadgeDatabase.h"
#include "badgedb/Query.h"
#include "lists/CharacterFiles.h"
#include "chatlog/ChatLine.h"
#include "lists/ListNames.h"
#include "host/EngineError.h"
#include "host/LinesPane.h"
#include "journal/JournalEvent.h"
#include "text/BadgeListFile.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"

#include <cctype>
#include <ctime>

namespace hl {

namespace {

constexpr std::string_view ExplorationType = "Exploration";

} // namespace

// What the report line says about a badge: its type and, for an
// Exploration badge, its zone and the zone's badges still to find.
struct LiveImport::Queries {
    explicit Queries(BadgeDatabase& data)
        : badge(data, "select Type, Description from badges where Badge = ?"),
          zone(data, "select distinct DisplayName from badges where Type = 'Exploration' and Description = ?")
    {
    }
    Query badge;
    Query zone;
};

std::string ChatLineClock(std::string_view line)
{
    // The game's time stamp column reads "YYYY-MM-DD HH:MM:SS ".
    if (line.size() >= 19) {
        std::string_view clock = line.substr(11, 8);
        bool digits = true;
        for (size_t i = 0; i < clock.size(); ++i) {
            const bool colon = i == 2 || i == 5;
            if (colon ? clock[i] != ':' : !std::isdigit(static_cast<unsigned char>(clock[i])))
                digits = false;
        }
        if (digits)
            return std::string(clock);
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

LiveImport::LiveImport(std::string outputDir, BadgeDatabase& data)
    : outputDir_(std::move(outputDir)), data_(&data), journal_(outputDir_)
{
}

LiveImport::~LiveImport() { CloseDatabase(); }

LiveImport::LiveImport(const LiveImport& other)
    : outputDir_(other.outputDir_), data_(other.data_), current_(other.current_), currentPath_(other.currentPath_),
      currentUnread_(other.currentUnread_), orphans_(other.orphans_), touched_(other.touched_),
      held_(other.held_), report_(other.report_), journal_(other.journal_), source_(other.source_),
      orphanNotes_(other.orphanNotes_)
{
}

LiveImport& LiveImport::operator=(const LiveImport& other)
{
    if (this != &other) {
        CloseDatabase();
        outputDir_ = other.outputDir_;
        data_ = other.data_;
        current_ = other.current_;
        currentPath_ = other.currentPath_;
        currentUnread_ = other.currentUnread_;
        orphans_ = other.orphans_;
        touched_ = other.touched_;
        held_ = other.held_;
        report_ = other.report_;
        journal_ = other.journal_;
        source_ = other.source_;
        orphanNotes_ = other.orphanNotes_;
    }
    return *this;
}

void LiveImport::StartWith(const std::string& hero)
{
    currentUnread_ = false;
    if (hero.empty()) {
        current_.reset();
        return;
    }
    current_ = hero;
    currentPath_ = BadgeListPath(outputDir_, hero);
    // Its list is read with the batch's other lists, at the next Save at the
    // latest (a character without a file then gets one).
    currentUnread_ = true;
}

void LiveImport::SetSourceFile(const std::string& path) { source_ = FromFsPath(ToFsPath(path).filename()); }

std::string LiveImport::CurrentInFileNameForm() const { return current_ ? FileNameForm(*current_) : std::string(); }

void LiveImport::TakeLine(std::string_view line)
{
    std::string_view text = ChatText(line);
    if (text.empty())
        return;
    const std::string clock = ChatLineClock(line);
    const ChatTextMeaning meaning = RecogniseChatText(text);
    if (meaning.login)
        Login(*meaning.login, clock, ChatLineWhen(line));
    if (meaning.badge)
        AddBadge(*meaning.badge, clock, ChatLineWhen(line), meaning.title ? JournalHow::Title : JournalHow::Earned);
}

BadgeList& LiveImport::ListOf(const std::string& path)
{
    auto found = touched_.find(path);
    if (found != touched_.end())
        return found->second.list;
    TouchedList& touched = touched_[path];
    // Read afresh in every batch: a scan or a parse may have changed it since.
    try {
        if (FileExists(path))
            ReadBadgeListFile(path, touched.list);
        else
            touched.write = true;   // a character met for the first time gets its file
    } catch (const EngineError&) {
        // Read again when it is saved; meanwhile the batch adds to what it holds.
        touched.list.Clear();
        touched.unread = true;
        touched.write = true;
    }
    // Badges held for it from an earlier batch go in with this one.
    if (auto held = held_.find(path); held != held_.end()) {
        for (const auto& badge : held->second.Entries()) {
            touched.list.Add(badge);
            touched.added.Add(badge);
        }
        touched.write = true;
    }
    return touched.list;
}

void LiveImport::Login(std::string_view name, std::string_view clock, std::string_view when)
{
    if (currentUnread_ && current_)
        ListOf(currentPath_);   // the carried character gets its file all the same
    current_ = std::string(name);
    currentPath_ = BadgeListPath(outputDir_, name);
    currentUnread_ = false;
    ListOf(currentPath_);
    journal_.NoteCharacter(currentPath_, {std::string(NameAsPlayerKnowsIt(name)), "", "", 0, std::string(when)});
    report_.push_back(
        {std::string(clock) + "  Now playing " + std::string(NameAsPlayerKnowsIt(name)), WatchLineKind::Login});
}

void LiveImport::AddBadge(std::string_view key, std::string_view clock, std::string_view when, JournalHow how)
{
    EnsureDatabase();
    LinesPane notFound;   // the report line says "not in the badge database" instead
    const std::string displayName = data_->LookupDisplayName(key, notFound);
    if (!current_) {
        orphanNotes_.push_back({displayName, std::string(when), how});
        if (orphans_.Add(displayName))
            report_.push_back({std::string(clock) + "  " + displayName
                                   + " earned before any login: kept as an orphan (" + Describe(key, nullptr) + ")",
                               WatchLineKind::Badge});
        return;
    }
    BadgeList& list = ListOf(currentPath_);
    // Noted also when the list holds it: the journal keeps the earliest time.
    journal_.NoteEvent(currentPath_, displayName, when, how, source_);
    if (!list.Add(displayName))
        return;
    touched_[currentPath_].write = true;
    touched_[currentPath_].added.Add(displayName);
    report_.push_back({std::string(clock) + "  " + std::string(NameAsPlayerKnowsIt(*current_)) + " earned "
                           + displayName + " ("
                           + Describe(key, &list) + ")",
                       WatchLineKind::Badge});
}

std::string LiveImport::Describe(std::string_view key, const BadgeList* list)
{
    Query& badge = queries_->badge;
    badge.SetStatement("select Type, Description from badges where Badge = ?", {std::string(key)});
    badge.Open();
    badge.First();
    if (badge.Eof()) {
        badge.Close();
        return "not in the badge database";
    }
    const std::string type = badge.FieldText("Type");
    const std::string zone = badge.FieldText("Description");
    badge.Close();
    if (type != ExplorationType)
        return type;
    std::string text = type + ", " + zone;
    if (!list)
        return text;
    Query& names = queries_->zone;
    names.SetStatement("select distinct DisplayName from badges where Type = 'Exploration' and Description = ?",
                       {zone});
    names.Open();
    size_t left = 0;
    for (names.First(); !names.Eof(); names.Next())
        if (!list->Contains(names.FieldText("DisplayName")))
            ++left;
    names.Close();
    return text + ": " + std::to_string(left) + " left in the zone";
}

void LiveImport::EnsureDatabase()
{
    if (queries_)
        return;
    data_->OpenDatabase();
    queries_ = std::make_unique<Queries>(*data_);
}

void LiveImport::CloseDatabase()
{
    // The statements go before the connection they were prepared on.
    queries_.reset();
    if (data_)
        data_->CloseDatabase();
}

LiveImport::Saved LiveImport::Save()
{
    CloseDatabase();
    if (currentUnread_ && current_)
        ListOf(currentPath_);
    currentUnread_ = false;
    // The held lists are tried again, read afresh.
    for (const auto& held : held_)
        ListOf(held.first);
    Saved saved;
    std::vector<std::string> written;
    for (auto& [path, touched] : touched_) {
        if (!touched.write)
            continue;
        try {
            if (touched.unread) {
                // Unreadable when the batch met it: what it holds now, with
                // what the batch added.
                BadgeList now;
                if (FileExists(path))
                    ReadBadgeListFile(path, now);
                for (const auto& badge : touched.added.Entries())
                    now.Add(badge);
                touched.list = std::move(now);
            }
            WriteBadgeListFile(path, touched.list);
            written.push_back(path);
            if (held_.erase(path) > 0)
                saved.released.push_back(path);
        } catch (const EngineError& e) {
            // Held until the list can be written; a new character's list,
            // empty so far, is tried again too.
            held_[path] = touched.added;
            saved.held.emplace_back(path, e.what());
        }
    }
    touched_.clear();
    // A list's notes go into the journal once it is written; those of a
    // held list wait with its badges.
    journal_.SetOutputDirectory(outputDir_);
    journal_.ListsSaved(written);
    saved.journalProblem = journal_.Problem();
    saved.report.swap(report_);
    return saved;
}

std::string LiveImport::GiveOrphansTo(const std::optional<std::string>& owner)
{
    std::string line = "Canceled adding orphaned badges.";
    if (owner) {
        const std::string target = OrphanReceiverPath(outputDir_, *owner);
        BadgeList receiver;
        ReadBadgeListFile(target, receiver);
        for (const auto& badge : orphans_.Entries())
            receiver.Add(badge);
        WriteBadgeListFile(target, receiver);
        for (auto& note : orphanNotes_)
            journal_.NoteEvent(target, note.badge, note.when, note.how, source_);
        journal_.ListsSaved({target});
        line = "Adding orphaned badges to " + *owner;
    }
    orphans_.Clear();
    orphanNotes_.clear();
    return line;
}

} // namespace hl
