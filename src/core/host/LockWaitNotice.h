// How the engine tells its host that it waits for another program: one
// writer at a time may change the badge lists of an output directory, and an
// action that finds another one at work waits until it is done (or gives up
// after a bound). The command line says so on standard error; the desktop
// program shows a busy window that keeps repainting.
#pragma once

#include <string>

namespace hl {

class LockWaitNotice {
public:
    virtual ~LockWaitNotice() = default;

    // Another program is importing into `directory` (as the user set it);
    // this one waits for it to finish.
    virtual void WaitingFor(const std::string& directory) = 0;
    // Called about every 50 ms while the wait lasts.
    virtual void StillWaiting() {}
    // Whether the wait should end at once (the user asked the program to
    // stop): the action then gives up as after the bound, having written
    // nothing.
    virtual bool StopWaiting() { return false; }
    // The wait is over: the lock was taken, or the action gives up.
    virtual void DoneWaiting() = 0;
};

} // namespace hl
