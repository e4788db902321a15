#pragma once

#include "platform/win32/win.h"

namespace corvane::ui {

inline constexpr int kDesignDpi = 96;

// The window's DPI (GetDpiForWindow where the system has it, else the screen's).
int DpiOf(HWND hwnd);
inline int Scale(int design_pixels, int dpi) {
  return MulDiv(design_pixels, dpi, kDesignDpi);
}
RECT ScaleRect(const RECT& design, int dpi);

}  // namespace corvane::ui
