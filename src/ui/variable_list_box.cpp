#include "ui/variable_list_box.h"

#include <windowsx.h>

#include <algorithm>

#include <commctrl.h>

#include "ui/dpi.h"

namespace corvane::ui {

bool VariableListBox::Create(HWND parent, const RECT& design) {
  if (!CreateControl(parent, design, L"LISTBOX",
                     WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_OWNERDRAWVARIABLE | LBS_NOTIFY |
                         LBS_NOINTEGRALHEIGHT,
                     WS_EX_CLIENTEDGE)) {
    return false;
  }
  SetWindowSubclass(hwnd(), &VariableListBox::SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
  return true;
}

int VariableListBox::HeightOf(int index) const {
  int h = row_height ? row_height(index) : 18;
  // A list box row is at most 255 pixels high.
  return std::min(Scale(h, dpi()), 255);
}

void VariableListBox::InsertRows(int at, int n) {
  SendMessageW(hwnd(), WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < n; ++i) SendMessageW(hwnd(), LB_INSERTSTRING, at + i, 0);
  SendMessageW(hwnd(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void VariableListBox::DeleteRows(int at, int n) {
  SendMessageW(hwnd(), WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < n; ++i) SendMessageW(hwnd(), LB_DELETESTRING, at, 0);
  SendMessageW(hwnd(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void VariableListBox::Reset(int rows) {
  int top = top_index();
  SendMessageW(hwnd(), WM_SETREDRAW, FALSE, 0);
  SendMessageW(hwnd(), LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < rows; ++i) SendMessageW(hwnd(), LB_ADDSTRING, 0, 0);
  if (top > 0 && top < rows) SendMessageW(hwnd(), LB_SETTOPINDEX, top, 0);
  SendMessageW(hwnd(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

int VariableListBox::count() const {
  return hwnd() ? static_cast<int>(SendMessageW(hwnd(), LB_GETCOUNT, 0, 0)) : 0;
}

int VariableListBox::selected() const {
  return hwnd() ? static_cast<int>(SendMessageW(hwnd(), LB_GETCURSEL, 0, 0)) : -1;
}

void VariableListBox::Select(int index) {
  SendMessageW(hwnd(), LB_SETCURSEL, index, 0);
}

int VariableListBox::top_index() const {
  return hwnd() ? static_cast<int>(SendMessageW(hwnd(), LB_GETTOPINDEX, 0, 0)) : 0;
}

RECT VariableListBox::ItemRect(int index) const {
  RECT r{};
  if (SendMessageW(hwnd(), LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)) == LB_ERR)
    return RECT{};
  return r;
}

void VariableListBox::ApplyDpi(int dpi) {
  Control::ApplyDpi(dpi);
  // Variable heights are measured once per row: measure again for the DPI.
  for (int i = 0; i < count(); ++i) SendMessageW(hwnd(), LB_SETITEMHEIGHT, i, HeightOf(i));
  InvalidateRect(hwnd(), nullptr, TRUE);
}

bool VariableListBox::OnReflected(UINT msg, WPARAM, LPARAM lp, LRESULT* result) {
  if (msg == WM_DRAWITEM) {
    *result = DrawListRow(lp, on_draw);
    return true;
  }
  if (msg == WM_MEASUREITEM) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
    mis->itemHeight = HeightOf(static_cast<int>(mis->itemID));
    *result = TRUE;
    return true;
  }
  if (msg == WM_COMMAND) return true;
  return false;
}

void VariableListBox::Press(LPARAM lp, bool double_click) {
  POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  LRESULT hit = SendMessageW(hwnd(), LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
  if (HIWORD(hit) != 0) return;  // below the last row
  int index = LOWORD(hit);
  if (index != selected()) return;  // only the selected row answers
  RECT r = ItemRect(index);
  POINT at{pt.x - r.left, pt.y - r.top};
  auto& handler = double_click ? on_double_click : on_mouse_down;
  if (handler) handler(index, at, r.right - r.left);
}

LRESULT CALLBACK VariableListBox::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                               DWORD_PTR self_ptr) {
  auto* self = reinterpret_cast<VariableListBox*>(self_ptr);
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The list box selects the row first; the owner then acts on it.
      LRESULT r = DefSubclassProc(hwnd, msg, wp, lp);
      if (self->hwnd() == hwnd) self->Press(lp, msg == WM_LBUTTONDBLCLK);
      return r;
    }
    case WM_SIZE: {
      // Rows are drawn across the whole width: a new width redraws them all.
      LRESULT r = DefSubclassProc(hwnd, msg, wp, lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, &VariableListBox::SubclassProc, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace corvane::ui
