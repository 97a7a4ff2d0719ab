#include "journal/JournalRecorder.h"

#include "host/EngineError.h"
#include "host/OutputPane.h"

namespace hl {

namespace {

// Facts noted later replace those noted before where they are known; the
// times seen widen.
void Merge(Journal::CharacterFacts& into, const Journal::CharacterFacts& facts)
{
    if (!facts.printedName.empty())
        into.printedName = facts.printedName;
    if (!facts.archetype.empty())
        into.archetype = facts.archetype;
    if (!facts.origin.empty())
        into.origin = facts.origin;
    if (facts.level > 0)
        into.level = facts.level;
}

} // namespace

JournalRecorder::JournalRecorder(std::string outputDirectory) : outputDirectory_(std::move(outputDirectory)) {}

void JournalRecorder::NoteCharacter(const std::string& listPath, const Journal::CharacterFacts& facts)
{
    Notes& notes = NotesOf(listPath);
    Merge(notes.facts, facts);
    // First and last seen take the extremes of the times noted.
    if (!facts.seen.empty()) {
        if (notes.firstSeen.empty() || facts.seen < notes.firstSeen)
            notes.firstSeen = facts.seen;
        if (facts.seen > notes.lastSeen)
            notes.lastSeen = facts.seen;
    }
}

void JournalRecorder::NoteProfile(const std::string& listPath, const CharacterProfile& profile)
{
    CharacterProfile& into = NotesOf(listPath).profile;
    for (auto field : {&CharacterProfile::morality, &CharacterProfile::world, &CharacterProfile::sex,
                       &CharacterProfile::server})
        if (!(profile.*field).empty())
            into.*field = profile.*field;
}

JournalRecorder::Notes& JournalRecorder::NotesOf(const std::string& listPath)
{
    // Most notes in a row are for one list.
    if (!last_.notes || listPath != last_.path) {
        last_.notes = &notes_[listPath];
        last_.path = listPath;
    }
    return *last_.notes;
}

void JournalRecorder::NoteEvent(const std::string& listPath, std::string_view badge, std::string_view when,
                                JournalHow how, std::string_view source)
{
    // A badge met again keeps its earliest time here already, as the
    // journal would (a dated time wins against none); most badge lines of
    // a log name a badge met before, and cost no copy.
    Notes& notes = NotesOf(listPath);
    auto& index = notes.index[static_cast<size_t>(how)];
    auto at = index.find(badge);
    if (at == index.end()) {
        index.emplace(std::string(badge), notes.events.size());
        notes.events.push_back(
            JournalEvent{std::string(), std::string(badge), std::string(when), how, std::string(source)});
        return;
    }
    JournalEvent& kept = notes.events[at->second];
    if (!when.empty() && (kept.when.empty() || when < kept.when)) {
        kept.when = when;
        kept.source = source;
    }
}

size_t JournalRecorder::Write(const std::vector<std::string>& listPaths)
{
    size_t changed = 0;
    Journal journal(outputDirectory_, Journal::Access::Write);
    journal.Begin();
    try {
        for (const std::string& path : listPaths) {
            auto it = notes_.find(path);
            if (it == notes_.end())
                continue;
            const std::string listFile = JournalListFile(outputDirectory_, path);
            // First and last seen: the extremes of the logins' and the
            // events' times, noted once.
            std::string first = it->second.firstSeen, last = it->second.lastSeen;
            for (const JournalEvent& event : it->second.events) {
                if (event.when.empty())
                    continue;
                if (first.empty() || event.when < first)
                    first = event.when;
                if (event.when > last)
                    last = event.when;
            }
            Journal::CharacterFacts facts = it->second.facts;
            facts.seen = first;
            journal.NoteCharacter(listFile, facts);
            if (!it->second.profile.Empty())
                journal.NoteProfile(listFile, it->second.profile);
            if (last != first) {
                Journal::CharacterFacts lastSeen;
                lastSeen.seen = last;
                journal.NoteCharacter(listFile, lastSeen);
            }
            for (JournalEvent& event : it->second.events) {
                event.listFile = listFile;
                if (journal.Record(event, Journal::Seen::Noted))
                    ++changed;
            }
        }
        journal.Commit();
    } catch (...) {
        journal.Rollback();
        throw;
    }
    return changed;
}

void JournalRecorder::ListsSaved(const std::vector<std::string>& listPaths)
{
    bool any = false;
    for (const std::string& path : listPaths)
        any = any || notes_.count(path) > 0;
    if (!any)
        return;
    try {
        // No output directory: the lists, and so the journal, lie in the
        // current directory.
        Write(listPaths);
        problem_.clear();
    } catch (const EngineError& e) {
        failed_ = true;
        if (problem_.empty() && pane_)
            pane_->AppendOutputLine(std::string("Journal not written: ") + e.what());
        problem_ = e.what();
    }
    for (const std::string& path : listPaths)
        notes_.erase(path);
    last_.notes = nullptr;
}

size_t JournalRecorder::WriteAll()
{
    std::vector<std::string> paths;
    for (const auto& [path, notes] : notes_)
        paths.push_back(path);
    size_t changed = 0;
    try {
        changed = Write(paths);
    } catch (...) {
        DropNotes();
        throw;
    }
    DropNotes();
    return changed;
}

void JournalRecorder::DropNotes()
{
    notes_.clear();
    last_.notes = nullptr;
}

bool JournalRecorder::TakeFailed()
{
    const bool failed = failed_;
    failed_ = false;
    return failed;
}

} // namespace hl
