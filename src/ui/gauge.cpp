#include "ui/gauge.h"

#include <algorithm>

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

void Gauge::Paint(HDC dc, const RECT& client) {
  FillSolid(dc, client, back_);
  if (max_ <= 0 || position_ <= 0) return;
  RECT done = client;
  if (direction_ == Direction::kUp) {
    done.top = client.bottom - MulDiv(client.bottom - client.top, position_, max_);
  } else {
    done.right = client.left + MulDiv(client.right - client.left, position_, max_);
  }
  FillSolid(dc, done, fill_);
}

}  // namespace corvane::ui
