// The desktop program's wait for another import into the same output
// directory: a busy cursor and a small window that says what it waits for,
// both gone when the wait ends. While it waits the window system's events
// are handled, so no window looks frozen; the user's input is dropped, as
// during a scan (BusyScope), not acted on once the wait is over.
#pragma once

#include "widgets/BusyScope.h"

#include "host/LockWaitNotice.h"

#include <QLabel>

#include <optional>

namespace hl::gui {

class LockWaitView : public LockWaitNotice {
public:
    explicit LockWaitView(QWidget* parent);
    ~LockWaitView() override;

    void WaitingFor(const std::string& directory) override;
    void StillWaiting() override;
    void DoneWaiting() override;

    // The notice window (object name "LockWait"), shown while waiting.
    QLabel& Notice() { return notice_; }

private:
    QLabel notice_;
    // In force while waiting.
    std::optional<BusyScope> busy_;
};

} // namespace hl::gui
