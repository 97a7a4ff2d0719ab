// The import of chat lines one at a time, as the watcher hands them over
// while the game writes them: the login, badge and title rules of the chat
// file import, the current character carried over from the file before, and
// orphans (badges met while no character is current) kept apart for the
// player to give away. Lines are taken in batches: a batch reads each badge
// list it touches afresh from disk, and Save writes every list the batch
// changed, once, and hands back one report line per login and per new badge.
// Each list is saved on its own: a list that cannot be read or written keeps
// the badges meant for it in memory (held), every other list is saved, and
// each Save tries the held lists again, read afresh, until they go in.
#pragma once

#include "host/WatchHost.h"
#include "journal/JournalRecorder.h"
#include "text/BadgeList.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

class BadgeDatabase;
class OutputPane;

// A line for the host: what a taken line did.
struct LiveReportLine {
    std::string text;
    WatchLineKind kind;
};

class LiveImport {
public:
    LiveImport(std::string outputDir, BadgeDatabase& data);
    ~LiveImport();
    LiveImport(const LiveImport&);
    LiveImport& operator=(const LiveImport&);

    // Makes `hero` (file-name form; empty for none) current without a login
    // line, as the carried character of a new file.
    void StartWith(const std::string& hero);
    // The chat log file the lines come from, for the journal.
    void SetSourceFile(const std::string& path);

    // One complete chat line (without its line break).
    void TakeLine(std::string_view line);

    // What a Save did.
    struct Saved {
        std::vector<LiveReportLine> report;   // one line per login and per new badge
        // The lists that could not be read or written (path, error): their
        // badges are held and tried again at the next Save.
        std::vector<std::pair<std::string, std::string>> held;
        // The lists whose held badges went in at last.
        std::vector<std::string> released;
        // Why the journal could not be written ("" when it was, or was not
        // written to).
        std::string journalProblem;
    };
    // Writes every badge list that the lines since the last Save changed (a
    // character met for the first time gets an empty file), and every list
    // whose badges are held, each on its own. Throws EngineError only when
    // the badge database fails.
    Saved Save();

    // Whether lines were taken since the last Save, or badges are held.
    bool Pending() const { return currentUnread_ || !touched_.empty() || !report_.empty() || !held_.empty(); }

    // The current character as the login line named it (or the carried
    // name), or nothing.
    const std::optional<std::string>& Current() const { return current_; }
    std::string CurrentInFileNameForm() const;

    // The orphans met so far (display names).
    const BadgeList& Orphans() const { return orphans_; }
    // Gives the orphans to `owner` (a name the orphan selector listed; its
    // listed file receives them, as with Parse Chatfile), or to nobody when
    // the player cancelled; returns the line to show ("Adding orphaned badges
    // to NAME" or "Canceled adding orphaned badges."). The orphans are let go
    // afterwards. Throws EngineError when the file cannot be read or written.
    std::string GiveOrphansTo(const std::optional<std::string>& owner);

private:
    struct TouchedList {
        BadgeList list;    // as read, with what the batch added
        BadgeList added;   // what the batch added (and what was held before)
        bool write = false;
        bool unread = false;   // the file could not be read: read it at the save
    };
    BadgeList& ListOf(const std::string& path);
    void Login(std::string_view name, std::string_view clock, std::string_view when);
    void AddBadge(std::string_view key, std::string_view clock, std::string_view when, JournalHow how);
    std::string Describe(std::string_view key, const BadgeList* list);
    void EnsureDatabase();
    void CloseDatabase();

    std::string outputDir_;
    BadgeDatabase* data_;
    struct Queries;
    std::unique_ptr<Queries> queries_;   // only while the database is open for a batch

    std::optional<std::string> current_;
    std::string currentPath_;
    bool currentUnread_ = false;   // current without its list read yet (carried in)
    BadgeList orphans_;
    std::map<std::string, TouchedList> touched_;   // the lists of this batch, by path
    std::map<std::string, BadgeList> held_;         // badges not written yet, by list path
    std::vector<LiveReportLine> report_;
    // The journal's notes wait for their list's save; an orphan's, for its owner.
    JournalRecorder journal_;
    std::string source_;
    struct OrphanNote {
        std::string badge;
        std::string when;
        JournalHow how;
    };
    std::vector<OrphanNote> orphanNotes_;
};

// The clock time of a chat line ("HH:MM:SS" from its time stamp column), or
// the local time now when the column holds none.
std::string ChatLineClock(std::string_view line);

} // namespace hl
