#include "journal/JournalRecorder.h"

#include "host/EngineError.h"
#include "host/OutputPane.h"
#include "text/FileSystem.h"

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

std::string JournalRecorder::ListFileOf(const std::string& listPath) const
{
    const std::string directory = WithTrailingSeparator(outputDirectory_);
    if (!directory.empty() && listPath.size() > directory.size() && listPath.starts_with(directory))
        return listPath.substr(directory.size());
    return FromFsPath(ToFsPath(listPath).filename());
}

void JournalRecorder::NoteCharacter(const std::string& listPath, const Journal::CharacterFacts& facts)
{
    Notes& notes = notes_[listPath];
    Merge(notes.facts, facts);
    // First and last seen take the extremes of the times noted.
    if (!facts.seen.empty()) {
        if (notes.firstSeen.empty() || facts.seen < notes.firstSeen)
            notes.firstSeen = facts.seen;
        if (facts.seen > notes.lastSeen)
            notes.lastSeen = facts.seen;
    }
}

void JournalRecorder::NoteEvent(const std::string& listPath, std::string badge, std::string when, JournalHow how,
                                std::string source)
{
    notes_[listPath].events.push_back(
        JournalEvent{std::string(), std::move(badge), std::move(when), how, std::move(source)});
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
            const std::string listFile = ListFileOf(path);
            Journal::CharacterFacts facts = it->second.facts;
            facts.seen = it->second.firstSeen;
            journal.NoteCharacter(listFile, facts);
            if (it->second.lastSeen != it->second.firstSeen) {
                Journal::CharacterFacts last;
                last.seen = it->second.lastSeen;
                journal.NoteCharacter(listFile, last);
            }
            for (JournalEvent& event : it->second.events) {
                event.listFile = listFile;
                if (journal.Record(event))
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
        if (outputDirectory_.empty())
            throw EngineError("Unable to open journal: no output directory");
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
        notes_.clear();
        throw;
    }
    notes_.clear();
    return changed;
}

void JournalRecorder::DropNotes() { notes_.clear(); }

bool JournalRecorder::TakeFailed()
{
    const bool failed = failed_;
    failed_ = false;
    return failed;
}

} // namespace hl
