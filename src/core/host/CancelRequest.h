// How a host lets the user stop a long action (the scan): the engine asks
// between two steps whether the user asked it to stop, and ends cleanly
// there.
#pragma once

namespace hl {

class CancelRequest {
public:
    virtual ~CancelRequest() = default;

    // Whether the user asked to stop.
    virtual bool CancelRequested() = 0;
};

} // namespace hl
