#pragma once

#include <memory>

#include "ui/bitmap.h"
#include "ui/window.h"

namespace corvane::ui {

// A plain area with a colour and, optionally, a background picture drawn at
// its top-left corner (stretched by the DPI). Pages and host panels are panels.
class Panel : public Window {
 public:
  bool Create(HWND parent, const RECT& design, COLORREF color, bool visible = true);
  void SetColor(COLORREF color);
  COLORREF color() const { return color_; }
  void SetPicture(std::shared_ptr<const Bitmap> picture);
  void SetBorder(bool on, COLORREF color) {
    border_ = on;
    border_color_ = color;
  }

 protected:
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;

 private:
  COLORREF color_ = RGB(255, 255, 255);
  std::shared_ptr<const Bitmap> picture_;
  bool border_ = false;
  COLORREF border_color_ = 0;
};

}  // namespace corvane::ui
