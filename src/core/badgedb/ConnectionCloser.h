// Closes the badge database when an import ends, normally or by an error.
#pragma once

#include "badgedb/BadgeDatabase.h"

namespace hl {

class ConnectionCloser {
public:
    explicit ConnectionCloser(BadgeDatabase& data) : data_(data) {}
    ~ConnectionCloser() { data_.CloseDatabase(); }
    ConnectionCloser(const ConnectionCloser&) = delete;
    ConnectionCloser& operator=(const ConnectionCloser&) = delete;

private:
    BadgeDatabase& data_;
};

} // namespace hl
