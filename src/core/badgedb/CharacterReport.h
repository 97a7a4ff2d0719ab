// The character report and the missing badge listings: one character's badge
// list loaded from its file, counted by badge type against the badge database,
// and the badges of a chosen type that the character still lacks. The report
// state lives here so the desktop program and the command line share it.
#pragma once

#include "text/BadgeList.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

class TData1;
class OutputPane;

// The entries of the badge type list, by index.
inline constexpr std::array<const char*, 16> BadgeTypeChoices = {
    "Select Badge Type", "Accolade", "Accomplishment", "Achievement", "Architect", "Consignment",
    "Day Job",           "Defeat",   "Exploration",    "Event",       "Gladiator", "History",
    "Invention",         "Ouroboros", "PVP",           "Veteran"};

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

// The pieces of accolade notes split at "/", last piece first.
void SplitRequirements(std::string_view text, std::vector<std::string>& target);

class CharacterReport {
public:
    CharacterReport(TData1& data, OutputPane& pane, ReportHost& host);

    // Everything after the report file was chosen (counters zeroed first).
    void LoadReport(const std::string& fileName);
    void ShowSummary();
    // The badge type list's change handler, by selected index.
    void ComboBox1Change(int index);
    void ListMissingOfType(const std::string& type);
    void ListMissingExploration();
    void ListMissingAccolades();

    const BadgeList& ReportList() const { return reportList_; }
    int BadgeTotal() const { return badgeTotal_; }

private:
    TData1& data_;
    OutputPane& pane_;
    ReportHost& host_;
    BadgeList reportList_;
    int badgeTotal_ = 0;
    std::array<int, 14> typeCounters_{};   // Exploration, Accolade, ..., PVP in summary order
};

} // namespace hl
