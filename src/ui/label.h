#pragma once

#include <functional>
#include <string_view>

#include "ui/fonts.h"
#include "ui/window.h"

namespace corvane::ui {

// A text on a transparent background. With a click handler it acts as a link:
// hand cursor, and underlined while the mouse is over it when asked to.
class Label : public Window {
 public:
  bool Create(HWND parent, const RECT& design, std::wstring_view text, const FontSpec& font,
              COLORREF color, UINT format = DT_LEFT | DT_TOP | DT_WORDBREAK);
  void SetColor(COLORREF color);
  COLORREF color() const { return color_; }
  void SetFont(const FontSpec& font);
  const FontSpec& font() const { return font_; }
  UINT format() const { return format_; }
  void SetOnClick(std::function<void()> on_click, bool underline_on_hover = false);

 protected:
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnMouseEnter() override { Invalidate(); }
  void OnMouseLeave() override { Invalidate(); }
  void OnClick() override {
    if (on_click_) on_click_();
  }

 private:
  FontSpec font_;
  COLORREF color_ = 0;
  UINT format_ = 0;
  bool underline_on_hover_ = false;
  std::function<void()> on_click_;
};

}  // namespace corvane::ui
