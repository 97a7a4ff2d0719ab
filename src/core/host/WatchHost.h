// How the chat log watcher reports to its host while the game is played:
// lines for the output pane (a badge earned, a login, the file followed), the
// status (the file watched and the current character), and problems, which
// do not end the watch: each is told once when it begins and once when it
// is over, so a host can show it until then.
#pragma once

#include <string>

namespace hl {

enum class WatchLineKind {
    Badge,      // a badge (or title) new to a list, or a new orphan
    Login,      // a login line
    Following,  // the watcher follows another file
    Notice,     // anything else worth a line (orphans given away, a file caught up with)
};

class WatchHost {
public:
    virtual ~WatchHost() = default;

    virtual void WatchLine(const std::string& line, WatchLineKind kind) = 0;
    // `file` is the path of the chat log followed (empty while there is
    // none, or while the chat log directory is missing); `character` the
    // current character (empty when none).
    virtual void WatchStatus(const std::string& file, const std::string& character) = 0;
    // A problem began (told once, however often the watch meets it again).
    virtual void WatchError(const std::string& message) = 0;
    // A problem told before (`message`) is over; `line` says so.
    virtual void WatchErrorCleared(const std::string& message, const std::string& line) = 0;
};

} // namespace hl
