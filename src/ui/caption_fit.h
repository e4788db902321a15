#pragma once

#include "platform/win32/win.h"

#include <string>
#include <string_view>
#include <vector>

#include "ui/fonts.h"

namespace corvane::ui {

// A caption laid out for a box: the font it is drawn in and its lines.
struct FittedCaption {
  FontSpec font;
  std::vector<std::wstring> lines;
  int line_height = 0;  // pixels at the DPI it was fitted for
};

// Lays a caption out to fit `box` (pixels at `dpi`): on one line in the wanted
// font or one point smaller, else broken at the space that gives the shortest
// two lines, shrinking point by point down to `min_points`. When nothing fits
// the smallest two-line layout is returned (it clips least).
FittedCaption FitCaption(std::wstring_view caption, const FontSpec& font, int dpi, SIZE box,
                         int min_points = 7);

// The size of one line of text in a font at a DPI.
SIZE MeasureLine(std::wstring_view text, const FontSpec& font, int dpi);

// Draws a fitted caption centred in r.
void DrawCaption(HDC dc, const FittedCaption& caption, const RECT& r, int dpi, COLORREF color);

}  // namespace corvane::ui
