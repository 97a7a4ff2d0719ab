// Where a character's badge list lives: the file-name form of a character's
// name and the list file it gives. Every import names its lists by these
// rules, whatever file the name came from (a login line, a build save file,
// a tracker export). Pure functions on bytes; nothing is decoded.
#pragma once

#include <string>
#include <string_view>

namespace hl {

// The name without the 21 characters !"#$%&'()*,./:;@[]^_|
std::string FileNameForm(std::string_view name);

// `directory`, a separator unless it is empty or ends in one, the file-name
// form of `name` without any backslash, and ".txt": always a file directly
// inside `directory`.
std::string BadgeListPath(const std::string& directory, std::string_view name);

} // namespace hl
