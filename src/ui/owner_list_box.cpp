#include "ui/owner_list_box.h"

#include "ui/dpi.h"

namespace corvane::ui {

bool OwnerListBox::Create(HWND parent, const RECT& design, int row_height) {
  row_height_ = row_height;
  if (!CreateControl(parent, design, L"LISTBOX",
                     WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                         LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                     WS_EX_CLIENTEDGE)) {
    return false;
  }
  ApplyDpi(dpi());
  return true;
}

void OwnerListBox::ApplyDpi(int dpi) {
  Control::ApplyDpi(dpi);
  if (hwnd()) SendMessageW(hwnd(), LB_SETITEMHEIGHT, 0, Scale(row_height_, dpi));
}

int OwnerListBox::AddItem(std::wstring_view text) {
  std::wstring s(text);
  return static_cast<int>(
      SendMessageW(hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str())));
}

void OwnerListBox::Clear() {
  SendMessageW(hwnd(), LB_RESETCONTENT, 0, 0);
}

int OwnerListBox::count() const {
  return hwnd() ? static_cast<int>(SendMessageW(hwnd(), LB_GETCOUNT, 0, 0)) : 0;
}

std::wstring OwnerListBox::ItemText(int index) const {
  LRESULT n = SendMessageW(hwnd(), LB_GETTEXTLEN, index, 0);
  if (n == LB_ERR) return {};
  std::wstring s(static_cast<size_t>(n) + 1, L'\0');
  n = SendMessageW(hwnd(), LB_GETTEXT, index, reinterpret_cast<LPARAM>(s.data()));
  s.resize(n == LB_ERR ? 0 : static_cast<size_t>(n));
  return s;
}

int OwnerListBox::selected() const {
  return static_cast<int>(SendMessageW(hwnd(), LB_GETCURSEL, 0, 0));
}

void OwnerListBox::Select(int index) {
  SendMessageW(hwnd(), LB_SETCURSEL, index, 0);
}

bool OwnerListBox::OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_DRAWITEM) {
    *result = DrawListRow(lp, on_draw);
    return true;
  }
  if (msg == WM_MEASUREITEM) {
    reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = Scale(row_height_, dpi());
    *result = TRUE;
    return true;
  }
  if (msg == WM_COMMAND) {
    if (HIWORD(wp) == LBN_SELCHANGE && on_select) on_select(selected());
    if (HIWORD(wp) == LBN_DBLCLK && on_double_click) on_double_click(selected());
    return true;
  }
  return false;
}

}  // namespace corvane::ui
