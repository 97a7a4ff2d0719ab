// The desktop program's wait for another import into the same output
// directory: a busy cursor and a small window that says what it waits for,
// both gone when the wait ends. While it waits the window system's events
// are handled (user input excepted), so no window looks frozen.
#pragma once

#include "host/LockWaitNotice.h"

#include <QLabel>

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
    bool waiting_ = false;
};

} // namespace hl::gui
