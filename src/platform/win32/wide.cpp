#include "platform/win32/wide.h"

#include "platform/reg_value.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");

namespace corvane::platform::win32 {

std::wstring ToWide(std::string_view utf8) {
  const std::u16string units = Utf8ToUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

std::string FromWide(std::wstring_view utf16) {
  return FromWide(utf16.data(), utf16.size());
}

std::string FromWide(const wchar_t* utf16, size_t length) {
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(utf16), length));
}

std::string WithoutTrailingBackslash(std::string path) {
  while (path.size() > 1 && path.back() == '\\' && !(path.size() == 3 && path[1] == ':'))
    path.pop_back();
  return path;
}

}  // namespace corvane::platform::win32
