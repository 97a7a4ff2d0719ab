// Mends two kinds of flaw that the content bundle's texts carry from the way
// they were made: a value that was an object where text was expected, which
// the bundle's generator printed as "[object Object]", and a word written
// twice where a template put a name that begins with that word after it
// ("the The Digs", "in in the New Troy neighborhood").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hl::convert {

// True when `text` holds an object printed as text: "[object " followed by
// a letter and a closing "]" ("[object Object]", "[object Map]", ...).
bool HoldsPrintedObject(std::string_view text);

// `text` with every printed object replaced by `name`. Without a name the
// broken phrase goes: "of the [object Object] story arc" becomes "of the
// story arc", and "in [object Object]'s Strike Force" becomes "in the Strike
// Force". Blanks left doubled or before a punctuation mark are closed up.
std::string ReplacePrintedObjects(std::string_view text, const std::optional<std::string>& name);

// `text` with a doubled small word ("the", "a", "an", "in", "on", "of", "to",
// "at", "by", "for", "from", "with", "and", "was", "were"; letter case ignored)
// written once: the second one stays, so a name that begins with the word
// keeps its capital ("the The Digs" gives "The Digs"), except that a capital
// at the start of a sentence stays when the second one has none ("The the"
// gives "The"). Other repeated words ("very very", "that that") stay as they
// are: they can be meant.
std::string MendDoubledWords(std::string_view text);

} // namespace hl::convert
