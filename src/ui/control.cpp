#include "ui/control.h"

namespace corvane::ui {
namespace {
// Control ids only need to be unique among siblings; a running counter is.
UINT NextId() {
  static UINT id = 1000;
  return ++id;
}
}  // namespace

bool Control::CreateControl(HWND parent, const RECT& design, const wchar_t* class_name, DWORD style,
                            DWORD ex_style, const wchar_t* text, UINT id) {
  if (!Create(parent, design, style | WS_CHILD, ex_style, text, class_name, id ? id : NextId())) {
    return false;
  }
  SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(GetFont(font_, dpi())), FALSE);
  return true;
}

void Control::SetFont(const FontSpec& font) {
  font_ = font;
  if (hwnd()) {
    SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(GetFont(font_, dpi())), TRUE);
  }
}

void Control::ApplyDpi(int dpi) {
  Window::ApplyDpi(dpi);
  if (hwnd()) SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(GetFont(font_, dpi)), TRUE);
}

}  // namespace corvane::ui
