#include "ui/gauge.h"

#include <algorithm>
#include <string>

#include "ui/gdi.h"
#include "ui/paint.h"

namespace corvane::ui {

bool Gauge::Create(HWND parent, const RECT& design, COLORREF fill, COLORREF back,
                   Direction direction) {
  direction_ = direction;
  fill_ = fill;
  back_ = back;
  return Window::Create(parent, design, WS_CHILD | WS_VISIBLE);
}

void Gauge::SetMax(int max) {
  max_ = std::max(max, 0);
  position_ = std::clamp(position_, 0, max_);
  Invalidate();
}

void Gauge::SetPosition(int position) {
  position = std::clamp(position, 0, max_);
  if (position == position_) return;
  position_ = position;
  Invalidate();
}

void Gauge::SetShowPercent(bool show) {
  show_percent_ = show;
  Invalidate();
}

void Gauge::Paint(HDC dc, const RECT& client) {
  FillSolid(dc, client, back_);
  if (max_ > 0 && position_ > 0) {
    RECT done = client;
    if (direction_ == Direction::kUp) {
      done.top = client.bottom - MulDiv(client.bottom - client.top, position_, max_);
    } else {
      done.right = client.left + MulDiv(client.right - client.left, position_, max_);
    }
    FillSolid(dc, done, fill_);
  }
  if (!show_percent_) return;
  const int percent = max_ > 0 ? MulDiv(position_, 100, max_) : 0;
  const std::wstring text = std::to_wstring(percent) + L"%";
  RECT r = client;
  Selected font(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace corvane::ui
