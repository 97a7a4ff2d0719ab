// Windows only: the program's text is UTF-8 bytes; the Win32 functions take
// and give UTF-16. These convert at that boundary and refuse what cannot be
// converted whole, rather than change a name.
#pragma once

#include <string>
#include <string_view>

namespace hl::platform {

// Whether `bytes` are UTF-8 text; then `wide` holds them as UTF-16.
bool WideFromUtf8(std::string_view bytes, std::wstring& wide);
// Whether `wide` is UTF-16 text (no unpaired surrogate); then `bytes` holds it as UTF-8.
bool Utf8FromWide(std::wstring_view wide, std::string& bytes);
// `wide` as UTF-8, an unpaired surrogate as U+FFFD: for messages only.
std::string Utf8FromWide(std::wstring_view wide);

} // namespace hl::platform
