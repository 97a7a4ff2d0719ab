// Turns the short markdown texts of a content bundle (badge texts, acquisition
// texts, notes) into the one-line plain text that the badge database holds:
// links become the names they point at, emphasis marks and list bullets go,
// and the lines are joined with single blanks, so that a text always fits on
// one line of the output pane.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hl::convert {

// Names the target of a link such as "zone://atlas-park": gets the scheme
// ("zone") and the key ("atlas-park"), gives the name or nothing when the
// key is unknown.
using LinkNamer = std::function<std::optional<std::string>(std::string_view scheme, std::string_view key)>;

// The plain one-line form of `markdown`. A link "[label](scheme://key)" is
// replaced by the name that `namer` gives, or by its label when the namer
// knows none (web links keep their label). `unresolved`, when given, is
// called with every link target that the namer did not know.
std::string PlainText(std::string_view markdown, const LinkNamer& namer,
                      const std::function<void(std::string_view target)>& unresolved = {});

// The links "[label](target)" of a markdown text, as (label, target) pairs in
// text order.
struct MarkdownLink {
    std::string label;
    std::string target;
};
std::vector<MarkdownLink> LinksIn(std::string_view markdown);

} // namespace hl::convert
