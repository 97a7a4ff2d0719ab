// The problems a watch is meeting (a list that cannot be written, the chat
// log directory gone, a save that fails), each by where it lies. The host
// hears of a problem once when it begins and once when it is over, however
// many wake-ups meet it in between.
#pragma once

#include <map>
#include <string>

namespace hl {

class WatchHost;

class WatchProblems {
public:
    explicit WatchProblems(WatchHost& host) : host_(host) {}

    // `where` names the problem's place (a list's path, say); a place holds
    // one problem at a time, and another message there replaces the first.
    // `clearedLine` is what is said when it is over ("Cleared: " and the
    // message when empty).
    void Raise(const std::string& where, const std::string& message, const std::string& clearedLine = {});
    void Clear(const std::string& where);
    bool Active(const std::string& where) const { return active_.count(where) > 0; }

private:
    WatchHost& host_;
    struct Problem {
        std::string message;
        std::string clearedLine;
    };
    void Cleared(const Problem& problem);

    std::map<std::string, Problem> active_;
};

} // namespace hl
