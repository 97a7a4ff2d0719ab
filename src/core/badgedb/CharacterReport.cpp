// The character report: loads one character's badge list file into the report
// list, counts its entries by badge type against the badge database, and
// writes the "ERROR: Badge " lines and the fifteen summary lines.
#include "badgedb/CharacterReport.h"

#include "badgedb/BadgeDatabase.h"
#include "badgedb/EntryTypes.h"
#include "chatlog/ChatLine.h"
#include "host/OutputPane.h"
#include "text/BadgeListFile.h"

namespace hl {

std::string ReportCaption(std::string_view path)
{
    // A pure text rule, so a report chosen by a path of another platform
    // names its character the same way.
    const size_t slash = path.find_last_of("\\/:");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos)
        name = name.substr(0, dot);
    return std::string(name);
}

CharacterReport::CharacterReport(BadgeDatabase& data, OutputPane& pane, ReportHost& host)
    : data_(data), pane_(pane), host_(host)
{
}

void CharacterReport::LoadReport(const std::string& fileName)
{
    // The counters start again only now that a file was chosen, so a summary
    // shown after a cancelled choice still describes the report that is loaded.
    badgeTotal_ = 0;
    typeCounters_.fill(0);

    data_.OpenDatabase();
    pane_.ClearOutput();
    host_.SelectBadgeType(0);
    host_.SetCaption(ReportCaption(fileName));
    reportFile_ = fileName;

    // The list is sorted and free of case-blind repeats from the first report
    // on, so the same file always gives the same counts.
    reportList_.Clear();
    ReadBadgeListFile(fileName, reportList_);
    Count(/*reportUnknown=*/true);

    ShowSummary();
    host_.EnableBadgeTypes();
}

void CharacterReport::Count(bool reportUnknown)
{
    badgeTotal_ = 0;
    typeCounters_.fill(0);
    Query& query = data_.badgeRows;
    for (const std::string& entry : reportList_.Entries()) {
        if (!NameFilter(entry))
            continue;
        const std::optional<std::string> type = LookupEntryType(query, entry);
        if (!type) {
            if (reportUnknown)
                pane_.AppendOutputLine("ERROR: Badge " + entry + " is not in database");
            continue;
        }
        ++badgeTotal_;
        for (size_t i = 0; i < SummaryTypes.size(); ++i) {
            if (*type == SummaryTypes[i].word) {
                ++typeCounters_[i];
                break;
            }
        }
    }
}

bool CharacterReport::RefreshReport(int shownType)
{
    if (reportFile_.empty() || !data_.Connected())
        return false;
    BadgeList now;
    ReadBadgeListFile(reportFile_, now);
    if (now.Entries() == reportList_.Entries())
        return false;
    reportList_ = std::move(now);
    if (shownType < 1) {
        // As the report was loaded: the unknown entries, then the summary.
        pane_.ClearOutput();
        Count(/*reportUnknown=*/true);
        ShowSummary();
    } else {
        Count(/*reportUnknown=*/false);
        ShowBadgeType(shownType);
    }
    return true;
}

void CharacterReport::ShowSummary()
{
    pane_.AppendOutputLine("Loaded " + std::to_string(badgeTotal_) + " badges for " + host_.Caption());

    const int exploration = typeCounters_[0];
    const int left = data_.CountBadgesOfType(SummaryTypes[0].word) - exploration;
    std::string line = " " + std::to_string(exploration) + SummaryTypes[0].label;
    if (left > 0)
        line += ", " + std::to_string(left) + " left to collect";
    pane_.AppendOutputLine(line);

    for (size_t i = 1; i < SummaryTypes.size(); ++i)
        pane_.AppendOutputLine(" " + std::to_string(typeCounters_[i]) + SummaryTypes[i].label);
}

} // namespace hl
