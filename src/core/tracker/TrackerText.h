// The small text codings of the web tracker's files: base64, the UTF-8 text
// whose code points stand for bytes (how its version 1 export carries a gzip
// stream), URL-encoded names, and its archetype keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hl {

// The bytes of base64 text (RFC 4648, "+" and "/", "=" padding optional);
// nothing when it holds any other character or ends in a piece that is no
// whole byte.
std::optional<std::string> DecodeBase64(std::string_view text);
std::string EncodeBase64(std::string_view bytes);

// The bytes that the code points of UTF-8 `text` stand for, each code point
// one byte; nothing when the text is no valid UTF-8 or holds a code point
// above 255.
std::optional<std::string> CodePointsAsBytes(std::string_view text);

// `text` with each %XX replaced by its byte (a "%" without two hex digits
// stays as it is).
std::string DecodeUrlText(std::string_view text);

// Whether `text` is valid UTF-8 (no overlong forms, no surrogates, nothing
// past U+10FFFF).
bool IsValidUtf8(std::string_view text);
// `bytes` read as Windows-1252 (the game's coding of names before UTF-8),
// in UTF-8: how a name that is no UTF-8 ("Zo\xEB") goes into an export. The
// five bytes Windows-1252 leaves free stand for the control characters of
// their value, so every byte comes back (Utf8AsWindows1252).
std::string Windows1252AsUtf8(std::string_view bytes);
// The Windows-1252 bytes of UTF-8 `text`; nothing when it holds a character
// that Windows-1252 has not, or no byte above 0x7F would result.
std::optional<std::string> Utf8AsWindows1252(std::string_view text);

// `name` as a report shows it: cut to its first 100 characters and "…"
// when longer.
std::string ShownName(std::string_view name);

// The tracker's archetype key of a build save file's archetype:
// "Class_Arachnos_Soldier" gives "arachnos-soldier"; "" for "".
std::string TrackerArchetypeKey(std::string_view archetype);

} // namespace hl
