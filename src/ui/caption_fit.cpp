#include "ui/caption_fit.h"

#include <algorithm>

#include "ui/gdi.h"
#include "ui/paint.h"

namespace corvane::ui {
namespace {

SIZE Measure(HDC dc, std::wstring_view text, const FontSpec& font, int dpi) {
  Selected sel(dc, GetFont(font, dpi));
  SIZE size{0, 0};
  if (text.empty()) {
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    size.cy = tm.tmHeight;
    return size;
  }
  GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
  return size;
}

FontSpec WithPoints(FontSpec font, int points) {
  font.points = points;
  return font;
}

// The break at a space whose longer line is shortest; empty when there is no space.
std::vector<std::wstring> BestTwoLines(HDC dc, std::wstring_view caption, const FontSpec& font,
                                       int dpi, int* widest) {
  std::vector<std::wstring> best;
  *widest = 0;
  for (size_t at = caption.find(L' '); at != std::wstring_view::npos;
       at = caption.find(L' ', at + 1)) {
    std::wstring first(caption.substr(0, at)), second(caption.substr(at + 1));
    int w = std::max(Measure(dc, first, font, dpi).cx, Measure(dc, second, font, dpi).cx);
    if (best.empty() || w < *widest) {
      best = {first, second};
      *widest = w;
    }
  }
  return best;
}

}  // namespace

SIZE MeasureLine(std::wstring_view text, const FontSpec& font, int dpi) {
  WindowDc screen(nullptr);
  return Measure(screen.get(), text, font, dpi);
}

FittedCaption FitCaption(std::wstring_view caption, const FontSpec& font, int dpi, SIZE box,
                         int min_points) {
  WindowDc screen(nullptr);
  HDC dc = screen.get();
  const int smallest = std::min(min_points, font.points);
  // One line, in the wanted font or a point smaller.
  for (int points = font.points; points >= std::max(smallest, font.points - 1); --points) {
    FontSpec f = WithPoints(font, points);
    SIZE s = Measure(dc, caption, f, dpi);
    if (s.cx <= box.cx && s.cy <= box.cy) return {f, {std::wstring(caption)}, s.cy};
  }
  // Two lines, shrinking until both fit.
  FittedCaption last;
  for (int points = font.points; points >= smallest; --points) {
    FontSpec f = WithPoints(font, points);
    int widest = 0;
    std::vector<std::wstring> lines = BestTwoLines(dc, caption, f, dpi, &widest);
    if (lines.empty()) break;
    int line_height = Measure(dc, L"", f, dpi).cy;
    last = {f, lines, line_height};
    if (widest <= box.cx && 2 * line_height <= box.cy) return last;
  }
  // A single word that is too wide: one line in the smallest font.
  if (last.lines.empty()) {
    FontSpec f = WithPoints(font, smallest);
    return {f, {std::wstring(caption)}, Measure(dc, caption, f, dpi).cy};
  }
  return last;
}

void DrawCaption(HDC dc, const FittedCaption& caption, const RECT& r, int dpi, COLORREF color) {
  const UINT line_format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (caption.lines.size() == 1) {
    DrawTextIn(dc, caption.lines[0], r, caption.font, dpi, color, line_format);
    return;
  }
  const int total = caption.line_height * static_cast<int>(caption.lines.size());
  RECT line = r;
  line.top = r.top + (r.bottom - r.top - total) / 2;
  for (const std::wstring& text : caption.lines) {
    line.bottom = line.top + caption.line_height;
    DrawTextIn(dc, text, line, caption.font, dpi, color, line_format);
    line.top = line.bottom;
  }
}

}  // namespace corvane::ui
