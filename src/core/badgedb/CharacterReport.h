// The character report and the missing badge listings: one character's badge
// list loaded from its file, counted by badge type against the badge database,
// and the badges of a chosen type that the character still lacks. The report
// state lives here so the desktop program and the command line share it.
#pragma once

#include "text/BadgeList.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

class BadgeDatabase;
class OutputPane;

// The entries of the badge type list, by index.
inline constexpr std::array<const char*, 16> BadgeTypeChoices = {
    "Select Badge Type", "Accolade", "Accomplishment", "Achievement", "Architect", "Consignment",
    "Day Job",           "Defeat",   "Exploration",    "Event",       "Gladiator", "History",
    "Invention",         "Ouroboros", "PVP",           "Veteran"};
// The entries of the badge type list that have listings of their own.
inline constexpr int AccoladeChoice = 1;
inline constexpr int ExplorationChoice = 8;

// What the report needs of the window that shows it.
class ReportHost {
public:
    virtual ~ReportHost() = default;
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // Selects an entry of the badge type list without running its change handler.
    virtual void SelectBadgeType(int index) = 0;
    virtual void EnableBadgeTypes() = 0;
};

// A counted badge type: its word in the database's Type column and the label
// that follows its count in the summary.
struct SummaryType {
    const char* word;
    const char* label;
};

// The counted types in the order of their summary lines (lines 2 to 15).
// Other type words, "Veteran" among them, count in the total only.
inline constexpr std::array<SummaryType, 14> SummaryTypes = {{
    {"Exploration", " Exploration badges"},
    {"Accolade", " Accolades "},
    {"Accomplishment", " Accomplishments "},
    {"Achievement", " Achievements "},
    {"Architect", " Architect badges "},
    {"Consignment", " Consignment badges "},
    {"Day Job", " Day Jobs "},
    {"Defeat", " Defeat badges "},
    {"Event", " Event badges "},
    {"Gladiator", " Gladiators "},
    {"History", " History badges "},
    {"Invention", " Invention badges "},
    {"Ouroboros", " Ouroboros badges "},
    {"PVP", " PVP "},
}};

// A missing badge as a listing of places shows it: its name indented, two
// tabs, then where it is found.
std::string MissingPlaceLine(std::string_view name, std::string_view place);

// The pieces of accolade notes split at "/", last piece first. Pieces are not
// trimmed; empty pieces count; an empty text gives none.
void SplitRequirements(std::string_view text, std::vector<std::string>& target);

// The character name a report file gives the window caption: the part of the
// path after its last backslash, "/" or ":", without the text from its last
// "." on. The same on every platform.
std::string ReportCaption(std::string_view path);

// What the listings find missing, before they are made lines.
struct MissingBadge {
    std::string name;
    std::string description;
};
struct MissingPlace {
    std::string zone;
    std::string name;
    std::string notes;
    // The row of the zone query that found it: each row is a block of its
    // own, even when two rows read as the same text (a NULL zone and an
    // empty one).
    size_t zoneRow = 0;
};
struct MissingRequirement {
    std::string name;   // the required badge's display name, or the piece itself when unknown
    std::string type;
    std::string description;
};
struct MissingAccolade {
    std::string name;
    std::string description;
    std::vector<MissingRequirement> required;   // last piece of the notes first
};

class CharacterReport {
public:
    CharacterReport(BadgeDatabase& data, OutputPane& pane, ReportHost& host);

    // Everything after the report file was chosen (counters zeroed first).
    // Leaves the database connected for the listings.
    void LoadReport(const std::string& fileName);
    // The list file of the report on show may have changed (the live watch
    // recorded a badge): when its entries differ from the report list, the
    // list and the counters are taken again and what is on show is shown
    // again, the summary (`shownType` below 1, as after LoadReport) or the
    // listing of the badge type list's entry `shownType`. Nothing before the
    // first report or while the database is not connected (after a chat
    // import, until the next LoadReport). Returns whether it showed again.
    bool RefreshReport(int shownType);
    // The fifteen summary lines for the counters, the caption and the database.
    void ShowSummary();
    // The badge type list's change handler, by selected index: nothing while
    // the database is not connected; otherwise the pane is cleared and index 0
    // (or below) shows the summary again, 1 the Accolades, 8 the Exploration
    // badges by zone, the others the missing badges of their type word.
    void ShowBadgeType(int index);
    void ListMissingOfType(const std::string& type);
    void ListMissingExploration();
    void ListMissingAccolades();

    // The rows behind the listings, in the listings' order.
    std::vector<MissingBadge> MissingOfType(const std::string& type);
    std::vector<MissingPlace> MissingExploration();
    std::vector<MissingAccolade> MissingAccolades();

    const BadgeList& ReportList() const { return reportList_; }
    // The list file of the report on show ("" before the first report).
    const std::string& ReportFile() const { return reportFile_; }
    int BadgeTotal() const { return badgeTotal_; }
    // One count per entry of SummaryTypes, in the same order.
    const std::array<int, 14>& TypeCounters() const { return typeCounters_; }

private:
    // Counts the report list by badge type; `reportUnknown` adds a pane line
    // for each entry the database does not know.
    void Count(bool reportUnknown);
    // Whether the loaded character lacks the badge of that display name.
    bool Missing(const std::string& displayName) const { return !reportList_.Contains(displayName); }

    BadgeDatabase& data_;
    OutputPane& pane_;
    ReportHost& host_;
    BadgeList reportList_;
    std::string reportFile_;
    int badgeTotal_ = 0;
    std::array<int, SummaryTypes.size()> typeCounters_{};
};

} // namespace hl
