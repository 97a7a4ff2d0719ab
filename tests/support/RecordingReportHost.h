// A report host for the engine tests: keeps the caption, the selected entry
// of the badge type list and its enabled state where a test can read them.
#pragma once

#include "badgedb/CharacterReport.h"

#include <string>

namespace hl::test {

class RecordingReportHost : public ReportHost {
public:
    std::string Caption() const override { return caption; }
    void SetCaption(const std::string& text) override { caption = text; }
    void SelectBadgeType(int index) override { selected = index; }
    void EnableBadgeTypes() override { enabled = true; }

    std::string caption = "Honor Ledger";
    int selected = -1;
    bool enabled = false;
};

} // namespace hl::test
