#include "junk/gui/drive_tree_view.h"

namespace corvane::junk {

bool DriveTreeView::OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lp)->code == NM_DBLCLK) {
    // The node under the mouse, which a double-click has also selected.
    TVHITTESTINFO hit{};
    GetCursorPos(&hit.pt);
    ScreenToClient(hwnd(), &hit.pt);
    HTREEITEM item = TreeView_HitTest(hwnd(), &hit);
    if (!item || !(hit.flags & TVHT_ONITEMLABEL)) item = selected();
    if (item && on_double_click) on_double_click(item);
    *result = 1;  // the children are ours to fill, not the control's to toggle
    return true;
  }
  return CountedTree::OnReflected(msg, wp, lp, result);
}

bool FoundFilesListView::OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lp)->code == LVN_COLUMNCLICK && may_sort &&
      !may_sort()) {
    *result = 0;
    return true;
  }
  return CheckedResultsList::OnReflected(msg, wp, lp, result);
}

}  // namespace corvane::junk
