#include "ui/panel.h"

#include "ui/dpi.h"
#include "ui/gdi.h"
#include "ui/paint.h"

namespace corvane::ui {

bool Panel::Create(HWND parent, const RECT& design, COLORREF color, bool visible) {
  color_ = color;
  DWORD style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0);
  // Tab walks into the panel's controls.
  return Window::Create(parent, design, style, WS_EX_CONTROLPARENT);
}

void Panel::SetColor(COLORREF color) {
  color_ = color;
  Invalidate();
}

void Panel::SetPicture(std::shared_ptr<const Bitmap> picture) {
  picture_ = std::move(picture);
  Invalidate();
}

void Panel::Paint(HDC dc, const RECT& client) {
  FillSolid(dc, client, color_);
  if (picture_) {
    int d = dpi();
    picture_->Draw(dc, 0, 0, Scale(picture_->width(), d), Scale(picture_->height(), d));
  }
  if (border_) {
    const Brush brush(CreateSolidBrush(border_color_));
    FrameRect(dc, &client, brush.get());
  }
}

}  // namespace corvane::ui
