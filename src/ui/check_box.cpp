#include "ui/check_box.h"

#include <string>

namespace corvane::ui {

bool CheckBox::Create(HWND parent, const RECT& design, std::wstring_view caption,
                      COLORREF background, bool read_only) {
  return CreateStyled(parent, design, caption, background,
                      WS_TABSTOP | (read_only ? BS_CHECKBOX : BS_AUTOCHECKBOX));
}

bool CheckBox::CreateStyled(HWND parent, const RECT& design, std::wstring_view caption,
                            COLORREF background, DWORD style) {
  background_ = background;
  std::wstring text(caption);
  return CreateControl(parent, design, L"BUTTON", WS_VISIBLE | style, 0, text.c_str());
}

bool CheckBox::checked() const {
  return hwnd() && SendMessageW(hwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CheckBox::SetChecked(bool checked) {
  if (hwnd()) SendMessageW(hwnd(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool CheckBox::OnReflected(UINT msg, WPARAM wp, LPARAM, LRESULT* result) {
  if (msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORBTN) {
    if (!brush_) brush_.reset(CreateSolidBrush(background_));
    SetBkColor(reinterpret_cast<HDC>(wp), background_);
    *result = reinterpret_cast<LRESULT>(brush_.get());
    return true;
  }
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    if (on_change) on_change();
    return true;
  }
  return false;
}

}  // namespace corvane::ui
