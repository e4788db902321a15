#include "ui/list_view.h"

#include <commctrl.h>

#include "ui/dpi.h"

namespace corvane::ui {

bool ListView::Create(HWND parent, const RECT& design, bool check_boxes) {
  check_boxes_ = check_boxes;
  if (!CreateControl(
          parent, design, WC_LISTVIEWW,
          WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
          WS_EX_CLIENTEDGE)) {
    return false;
  }
  DWORD ex = LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;
  if (check_boxes_) ex |= LVS_EX_CHECKBOXES;  // gives the state image list of the marks
  ListView_SetExtendedListViewStyle(hwnd(), ex);
  // In virtual mode the marks are the owner's too: asked for with the texts.
  if (check_boxes_) ListView_SetCallbackMask(hwnd(), LVIS_STATEIMAGEMASK);
  return true;
}

void ListView::AddColumn(std::wstring_view caption, int width, int format) {
  std::wstring text(caption);
  LVCOLUMNW col{};
  col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  col.fmt = format;
  col.pszText = text.data();
  col.cx = Scale(width, dpi());
  SendMessageW(hwnd(), LVM_INSERTCOLUMNW, columns_.size(), reinterpret_cast<LPARAM>(&col));
  columns_.push_back(Column{width});
}

void ListView::ApplyDpi(int dpi) {
  Control::ApplyDpi(dpi);
  for (size_t i = 0; i < columns_.size(); ++i) {
    ListView_SetColumnWidth(hwnd(), static_cast<int>(i), Scale(columns_[i].width, dpi));
  }
}

void ListView::SetRowCount(int rows) {
  ListView_SetItemCountEx(hwnd(), rows, LVSICF_NOSCROLL);
  RedrawRows();
}

int ListView::row_count() const {
  return hwnd() ? ListView_GetItemCount(hwnd()) : 0;
}

int ListView::selected() const {
  return hwnd() ? ListView_GetNextItem(hwnd(), -1, LVNI_SELECTED) : -1;
}

void ListView::Select(int row) {
  ListView_SetItemState(hwnd(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (row >= 0) {
    ListView_SetItemState(hwnd(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(hwnd(), row, FALSE);
  }
}

void ListView::RedrawRows() {
  InvalidateRect(hwnd(), nullptr, FALSE);
}

void ListView::SetImageList(HIMAGELIST small_images) {
  ListView_SetImageList(hwnd(), small_images, LVSIL_SMALL);
}

bool ListView::OnReflected(UINT msg, WPARAM, LPARAM lp, LRESULT* result) {
  if (msg != WM_NOTIFY) return false;
  auto* hdr = reinterpret_cast<NMHDR*>(lp);
  switch (hdr->code) {
    case LVN_GETDISPINFOW: {
      LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(lp)->item;
      if ((item.mask & LVIF_TEXT) && text_of) {
        text_buffer_ = text_of(item.iItem, item.iSubItem);
        lstrcpynW(item.pszText, text_buffer_.c_str(), item.cchTextMax);
      }
      if ((item.mask & LVIF_IMAGE) && item.iSubItem == 0) {
        item.iImage = image_of ? image_of(item.iItem) : -1;
      }
      if (check_boxes_ && item.iSubItem == 0) {
        item.mask |= LVIF_STATE;
        item.stateMask |= LVIS_STATEIMAGEMASK;
        bool on = checked_of && checked_of(item.iItem);
        item.state = (item.state & ~LVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(on ? 2 : 1);
      }
      *result = 0;
      return true;
    }
    case NM_CLICK:
    case NM_DBLCLK: {
      auto* act = reinterpret_cast<NMITEMACTIVATE*>(lp);
      LVHITTESTINFO hit{};
      hit.pt = act->ptAction;
      int row = ListView_HitTest(hwnd(), &hit);
      if (row >= 0 && check_boxes_ && (hit.flags & LVHT_ONITEMSTATEICON) && hdr->code == NM_CLICK) {
        if (on_toggle) on_toggle(row);
        ListView_RedrawItems(hwnd(), row, row);
      } else if (row >= 0 && hdr->code == NM_DBLCLK && on_double_click) {
        on_double_click(row);
      }
      return true;
    }
    case LVN_KEYDOWN:
      if (on_key && on_key(reinterpret_cast<NMLVKEYDOWN*>(lp)->wVKey)) {
        *result = 0;
        return true;
      }
      return false;
    case LVN_COLUMNCLICK:
      if (!on_column_click) return false;
      on_column_click(reinterpret_cast<NMLISTVIEW*>(lp)->iSubItem);
      *result = 0;
      return true;
    case LVN_ITEMCHANGED: {
      auto* nm = reinterpret_cast<NMLISTVIEW*>(lp);
      const bool gained = (nm->uNewState & LVIS_SELECTED) && !(nm->uOldState & LVIS_SELECTED);
      const bool lost = !(nm->uNewState & LVIS_SELECTED) && (nm->uOldState & LVIS_SELECTED);
      if (on_select && gained) {
        on_select(nm->iItem);
      } else if (on_select && lost && ListView_GetSelectedCount(hwnd()) == 0) {
        on_select(-1);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace corvane::ui
