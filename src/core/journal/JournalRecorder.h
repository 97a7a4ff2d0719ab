// What the imports tell the journal, and when it goes in. An import notes,
// while it reads, the characters it meets and the entries it gives their
// lists; the notes of a list wait until that list is saved in its file, and
// then go into the journal in one transaction, still inside the writer lock
// (ListsSaved). So a program killed at any point leaves no event whose entry
// its list lacks; what a kill lost is filled by the next import of the same
// lines, since recording an event twice changes nothing.
//
// The lists stay the record: a journal that cannot be opened or written
// costs its notes and never an import. The problem is said once, in the
// output pane ("Journal not written: WHY"), until a write succeeds again.
//
// Every import uses it the same way (the tracker import too):
//   recorder.NoteCharacter(listPath, {printedName, ...});
//   recorder.NoteEvent(listPath, entry, when, JournalHow::Import, sourceFile);
//   ... the list is written ...
//   recorder.ListsSaved({listPath});
#pragma once

#include "journal/Journal.h"
#include "journal/JournalEvent.h"

#include <map>
#include <unordered_map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

class OutputPane;

class JournalRecorder {
public:
    // The journal of `outputDirectory` (none when it is empty).
    explicit JournalRecorder(std::string outputDirectory = {});
    // Another output directory from the next write on (the options changed).
    void SetOutputDirectory(const std::string& outputDirectory) { outputDirectory_ = outputDirectory; }

    // What is known of the character whose list is at `listPath` (a path of
    // a list in the output directory or below it).
    void NoteCharacter(const std::string& listPath, const Journal::CharacterFacts& facts);
    // What else is known of that character (its known parts replace the
    // journal's, as Journal::NoteProfile).
    void NoteProfile(const std::string& listPath, const CharacterProfile& profile);
    // An entry given to the list at `listPath`; `when` "" when not known.
    void NoteEvent(const std::string& listPath, std::string_view badge, std::string_view when, JournalHow how,
                   std::string_view source);

    // The lists at `listPaths` are in their files: their notes go into the
    // journal. Never throws.
    void ListsSaved(const std::vector<std::string>& listPaths);
    // Every note goes into the journal, saved list or not (the fill from old
    // logs, which writes no list). Returns how many events changed the
    // journal. Throws EngineError when the journal cannot be written.
    size_t WriteAll();
    // Notes of lists that were not saved are let go.
    void DropNotes();
    // An action on the lists ends: its notes of lists not saved are let go,
    // and a problem is said again in the next action.
    void EndAction()
    {
        DropNotes();
        problem_.clear();
    }
    bool HasNotes() const { return !notes_.empty(); }

    // Where the problem is said (none: nowhere).
    void SetPane(OutputPane* pane) { pane_ = pane; }
    // The problem of the last write, when it failed ("" when it went in).
    const std::string& Problem() const { return problem_; }
    // Whether a write failed since the last call (for the status line).
    bool TakeFailed();


private:
    struct Notes {
        Journal::CharacterFacts facts;   // without a time seen
        CharacterProfile profile;
        std::string firstSeen, lastSeen;
        // Per how, each badge's place in `events`.
        struct Hash {
            using is_transparent = void;
            size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
        };
        std::unordered_map<std::string, size_t, Hash, std::equal_to<>> index[4];
        std::vector<JournalEvent> events;
    };
    size_t Write(const std::vector<std::string>& listPaths);
    Notes& NotesOf(const std::string& listPath);

    std::string outputDirectory_;
    std::map<std::string, Notes> notes_;   // by list path
    // The list the last note was for; a copy starts without it (it points
    // into the map it was found in).
    struct LastNotes {
        std::string path;
        Notes* notes = nullptr;
        LastNotes() = default;
        LastNotes(const LastNotes&) {}
        LastNotes& operator=(const LastNotes&)
        {
            notes = nullptr;
            return *this;
        }
    };
    LastNotes last_;
    OutputPane* pane_ = nullptr;
    std::string problem_;
    bool failed_ = false;
};

} // namespace hl
