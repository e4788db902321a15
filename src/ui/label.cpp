#include "ui/label.h"

#include "ui/paint.h"

namespace corvane::ui {

bool Label::Create(HWND parent, const RECT& design, std::wstring_view text, const FontSpec& font,
                   COLORREF color, UINT format) {
  font_ = font;
  color_ = color;
  format_ = format;
  std::wstring t(text);
  return Window::Create(parent, design, WS_CHILD | WS_VISIBLE | (on_click_ ? WS_TABSTOP : 0), 0,
                        t.c_str());
}

void Label::SetColor(COLORREF color) {
  if (color_ == color) return;
  color_ = color;
  Invalidate();
}

void Label::SetFont(const FontSpec& font) {
  font_ = font;
  Invalidate();
}

void Label::SetOnClick(std::function<void()> on_click, bool underline_on_hover) {
  on_click_ = std::move(on_click);
  underline_on_hover_ = underline_on_hover;
  hand_cursor_ = static_cast<bool>(on_click_);
  // A link is reached by Tab and followed by Enter or Space, like a button.
  SetTabStop(static_cast<bool>(on_click_));
}

LRESULT Label::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  // Plain labels let clicks through to what lies below (title areas drag).
  if (msg == WM_NCHITTEST && !on_click_ && !drags_window_) return HTTRANSPARENT;
  if (msg == WM_GETFONT) return reinterpret_cast<LRESULT>(GetFont(font_, dpi()));
  LRESULT result = 0;
  if (on_click_ && ClickKeyMessage(msg, wp, lp, &result)) return result;
  return DefaultHandling(msg, wp, lp);
}

void Label::Paint(HDC dc, const RECT& client) {
  PaintParentBackground(hwnd(), dc);
  FontSpec f = font_;
  if (underline_on_hover_ && (hot() || focused())) f.underline = true;
  DrawTextIn(dc, text(), client, f, dpi(), color_, format_);
  if (on_click_ && focused()) DrawLinkFocusRing(dc, client, color_);
}

}  // namespace corvane::ui
