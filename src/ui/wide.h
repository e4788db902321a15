#pragma once

#include <string>
#include <string_view>

namespace corvane::ui {

// The portable code speaks UTF-8; Win32 wants UTF-16. Converted at the edge only.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace corvane::ui
