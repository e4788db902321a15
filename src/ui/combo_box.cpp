#include "ui/combo_box.h"

namespace corvane::ui {

bool ComboBox::Create(HWND parent, const RECT& design, const std::vector<std::wstring>& items) {
  // The window's height includes the dropped list.
  RECT with_list = design;
  with_list.bottom += 22 * static_cast<LONG>(items.size()) + 8;
  if (!CreateControl(parent, with_list, L"COMBOBOX",
                     WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST)) {
    return false;
  }
  for (const std::wstring& item : items) {
    SendMessageW(hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  return true;
}

int ComboBox::selected() const {
  if (!hwnd()) return -1;
  const LRESULT index = SendMessageW(hwnd(), CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? -1 : static_cast<int>(index);
}

void ComboBox::Select(int index) {
  if (hwnd()) SendMessageW(hwnd(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void ComboBox::Choose(int index) {
  Select(index);
  if (on_change) on_change(selected());
}

bool ComboBox::OnReflected(UINT msg, WPARAM wp, LPARAM, LRESULT*) {
  if (msg == WM_COMMAND && HIWORD(wp) == CBN_SELCHANGE) {
    if (on_change) on_change(selected());
    return true;
  }
  return false;
}

}  // namespace corvane::ui
