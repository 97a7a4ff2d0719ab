/*
 * Converts between UTF-8 and UTF-16 with two system calls each way: the first measures, the second
 * fills a string of that size. The strict forms refuse malformed text, while the form that returns
 * a string replaces what it cannot convert.
 */
#include "platform/WideText.h"

#include <windows.h>

#include <climits>

namespace hl::platform {

bool WideFromUtf8(std::string_view bytes, std::wstring& wide)
{
    wide.clear();
    // Empty text is valid, but the system call reports a length of 0 as an error, so it is
    // answered here.
    if (bytes.empty())
        return true;
    if (bytes.size() > INT_MAX)
        return false;
    const int in = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), in, nullptr, 0);
    if (n <= 0)
        return false;
    wide.resize(static_cast<size_t>(n));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), in, wide.data(), n) == n;
}

namespace {

bool Convert(std::wstring_view wide, std::string& bytes, DWORD flags)
{
    bytes.clear();
    if (wide.empty())
        return true;
    // The system call takes its length as an int; longer text is refused, not cut.
    if (wide.size() > INT_MAX)
        return false;
    const int in = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_UTF8, flags, wide.data(), in, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return false;
    bytes.resize(static_cast<size_t>(n));
    return WideCharToMultiByte(CP_UTF8, flags, wide.data(), in, bytes.data(), n, nullptr, nullptr) == n;
}

} // namespace

bool Utf8FromWide(std::wstring_view wide, std::string& bytes) { return Convert(wide, bytes, WC_ERR_INVALID_CHARS); }

std::string Utf8FromWide(std::wstring_view wide)
{
    std::string bytes;
    // Without the strict flag an unpaired surrogate is replaced instead of failing the call.
    Convert(wide, bytes, 0);
    return bytes;
}

} // namespace hl::platform
