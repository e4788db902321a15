#include "ui/paint.h"

#include <string>

#include "ui/gdi.h"

namespace corvane::ui {
namespace {

std::function<void(const DrawnText&)>& Recorder() {
  static std::function<void(const DrawnText&)> recorder;
  return recorder;
}

}  // namespace

void SetTextRecorder(std::function<void(const DrawnText&)> recorder) {
  Recorder() = std::move(recorder);
}

void PaintParentBackground(HWND child, HDC dc) {
  HWND parent = GetParent(child);
  RECT rc;
  GetClientRect(child, &rc);
  FillSolid(dc, rc, GetSysColor(COLOR_WINDOW));
  if (!parent) return;
  POINT origin{0, 0};
  MapWindowPoints(child, parent, &origin, 1);
  POINT old;
  SetViewportOrgEx(dc, -origin.x, -origin.y, &old);
  SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
  COLORREF old = SetBkColor(dc, color);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  SetBkColor(dc, old);
}

void DrawFocusRing(HDC dc, const RECT& client) {
  RECT outer = client;
  InflateRect(&outer, -1, -1);
  RECT inner = outer;
  InflateRect(&inner, -1, -1);
  const Brush light(CreateSolidBrush(RGB(255, 255, 255)));
  const Brush dark(CreateSolidBrush(RGB(0, 0, 0)));
  FrameRect(dc, &outer, light.get());
  FrameRect(dc, &inner, dark.get());
  InflateRect(&inner, -1, -1);
  FrameRect(dc, &inner, light.get());
}

void DrawLinkFocusRing(HDC dc, const RECT& client, COLORREF color) {
  const Brush brush(CreateSolidBrush(color));
  FrameRect(dc, &client, brush.get());
}

void DrawTextIn(HDC dc, std::wstring_view text, RECT r, const FontSpec& font, int dpi,
                COLORREF color, UINT format) {
  if (Recorder()) Recorder()(DrawnText{std::wstring(text), r, font, dpi, format});
  Selected sel(dc, GetFont(font, dpi));
  int old_mode = SetBkMode(dc, TRANSPARENT);
  COLORREF old_color = SetTextColor(dc, color);
  std::wstring s(text);
  DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &r, format | DT_NOPREFIX);
  SetTextColor(dc, old_color);
  SetBkMode(dc, old_mode);
}

}  // namespace corvane::ui
