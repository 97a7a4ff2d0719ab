// How the chat log watcher reports to its host while the game is played:
// lines for the output pane (a badge earned, a login, the file followed), the
// status (the file watched and the current character), and errors, which
// do not end the watch.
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
    // none); `character` the current character (empty when none).
    virtual void WatchStatus(const std::string& file, const std::string& character) = 0;
    virtual void WatchError(const std::string& message) = 0;
};

} // namespace hl
