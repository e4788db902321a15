#pragma once

#include "platform/win32/win.h"

#include <string>

namespace corvane::ui {

// A design rectangle from its top-left corner and its size.
inline RECT R(int x, int y, int w, int h) {
  return RECT{x, y, x + w, y + h};
}

// The name of one control of a numbered row: ("picSection", 7) gives
// "picSection07".
inline std::wstring Numbered(const wchar_t* prefix, int n) {
  std::wstring name(prefix);
  if (n < 10) name += L'0';
  return name + std::to_wstring(n);
}

}  // namespace corvane::ui
