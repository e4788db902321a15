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

void Gauge::SetFigure(std::wstring figure) {
  if (figure_ == figure) return;
  figure_ = std::move(figure);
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
  if (!show_percent_ && figure_.empty()) return;
  const int percent = max_ > 0 ? MulDiv(position_, 100, max_) : 0;
  const std::wstring text = figure_.empty() ? std::to_wstring(percent) + L"%" : figure_;
  RECT r = client;
  Selected font(dc, GetFont(UiFont(8, true), dpi()));
  SetBkMode(dc, TRANSPARENT);
  // Black on a light bar, white on a dark one.
  const int light = GetRValue(back_) * 3 + GetGValue(back_) * 6 + GetBValue(back_);
  SetTextColor(dc, light >= 1280 ? RGB(0, 0, 0) : RGB(255, 255, 255));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace corvane::ui
