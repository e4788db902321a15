#pragma once

#include <string>
#include <string_view>

namespace corvane::platform::win32 {

// UTF-8 <-> UTF-16 at the Win32 boundary. Same rules as the portable helpers,
// so text round-trips identically on both backends (lone surrogates included).
std::wstring ToWide(std::string_view utf8);
std::string FromWide(std::wstring_view utf16);
std::string FromWide(const wchar_t* utf16, size_t length);

// Drops trailing backslashes, but keeps the one of a drive root ("C:\").
std::string WithoutTrailingBackslash(std::string path);

}  // namespace corvane::platform::win32
