#include "ui/spin_edit.h"

#include <commctrl.h>

#include <string>

namespace corvane::ui {
namespace {
constexpr int kArrowsWidth = 18;
}

bool SpinEdit::Arrows::Create(HWND parent, const RECT& design, HWND buddy, int minimum,
                              int maximum) {
  if (!CreateControl(parent, design, UPDOWN_CLASSW,
                     WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS)) {
    return false;
  }
  SendMessageW(hwnd(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  SendMessageW(hwnd(), UDM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
  return true;
}

bool SpinEdit::Create(HWND parent, const RECT& design, int minimum, int maximum) {
  RECT field = design;
  field.right -= kArrowsWidth;
  if (!CreateControl(parent, field, L"EDIT", WS_VISIBLE | WS_TABSTOP | ES_NUMBER | ES_RIGHT,
                     WS_EX_CLIENTEDGE)) {
    return false;
  }
  const RECT arrows{field.right, design.top, design.right, design.bottom};
  if (!arrows_.Create(parent, arrows, hwnd(), minimum, maximum)) return false;
  SetValue(minimum);
  return true;
}

int SpinEdit::value() const {
  const std::wstring typed = text();
  int v = 0;
  for (wchar_t c : typed) {
    if (c < L'0' || c > L'9') break;
    if (v > 100000) break;  // far beyond any range this field is given
    v = v * 10 + (c - L'0');
  }
  return v;
}

void SpinEdit::SetValue(int value) {
  quiet_ = true;
  SetText(std::to_wstring(value));
  SendMessageW(arrows_.hwnd(), UDM_SETPOS32, 0, value);
  quiet_ = false;
}

bool SpinEdit::OnReflected(UINT msg, WPARAM wp, LPARAM, LRESULT*) {
  if (msg == WM_COMMAND && HIWORD(wp) == EN_CHANGE) {
    if (!quiet_ && on_change) on_change(value());
    return true;
  }
  return false;
}

}  // namespace corvane::ui
