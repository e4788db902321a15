#pragma once

// The Win32 boundary: wchar_t text is UTF-16 there. Windows code only.

#include <string>
#include <string_view>

#include "core/utf.h"

namespace corvane::core {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide text is UTF-16 on Windows");

inline std::wstring ToWide(std::string_view utf8) {
  const std::u16string units = Utf8ToUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

inline std::string FromWide(const wchar_t* utf16, size_t length) {
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(utf16), length));
}

inline std::string FromWide(std::wstring_view utf16) {
  return FromWide(utf16.data(), utf16.size());
}

}  // namespace corvane::core
