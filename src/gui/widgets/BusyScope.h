// While the program works on a long action that takes no input (a scan, or a
// wait for another program that imports into the same folder), the mouse
// pointer shows the busy cursor over all of its windows and every input the
// user makes meanwhile is dropped, not kept for later: a click on a button
// during a scan does nothing, instead of running that button's action when
// the scan is over. The windows still repaint. One window may be let
// through: the progress window of the action, whose Cancel button stops it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace hl::gui {

class BusyScope : public QObject {
    Q_OBJECT
public:
    BusyScope();
    // Drops the input that is still on its way, then gives the cursor and the
    // input back.
    ~BusyScope() override;

    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    // Whether a BusyScope is in force.
    static bool Active();

    // Lets the user's input reach `window` and what it holds.
    void AllowInputTo(QWidget& window) { allowed_ = &window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> allowed_;
};

// Whether `event` is input from the user: the mouse, the keyboard, the wheel,
// touch, a tablet, a context menu, a drop, or a click on a window's close box.
bool IsUserInput(const QEvent& event);

} // namespace hl::gui
