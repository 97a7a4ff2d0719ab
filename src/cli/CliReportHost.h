// The window around the character report, as the command line keeps it: the
// caption in memory (starting as the desktop program's title), the selected
// entry and the enabled state of the badge type list.
#pragma once

#include "badgedb/CharacterReport.h"

#include <string>

namespace hl::cli {

class CliReportHost : public ReportHost {
public:
    std::string Caption() const override { return caption_; }
    void SetCaption(const std::string& caption) override { caption_ = caption; }
    void SelectBadgeType(int index) override { selected_ = index; }
    void EnableBadgeTypes() override { enabled_ = true; }

    int SelectedBadgeType() const { return selected_; }
    bool BadgeTypesEnabled() const { return enabled_; }

private:
    std::string caption_ = "Honor Ledger";
    int selected_ = -1;
    bool enabled_ = false;
};

} // namespace hl::cli
