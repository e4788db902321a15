#pragma once

#include "platform/win32/win.h"

#include <string>

namespace corvane::ui {

// A font as the windows describe it; an empty face means the system UI font.
struct FontSpec {
  std::wstring face;
  int points = 9;
  bool bold = false;
  bool underline = false;
  bool italic = false;

  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

inline FontSpec UiFont(int points = 9, bool bold = false) {
  return FontSpec{L"", points, bold};
}

// The font for a spec at a DPI. The handle stays valid for the life of the
// program: fonts are shared by many controls and there are few distinct ones.
HFONT GetFont(const FontSpec& spec, int dpi);

}  // namespace corvane::ui
