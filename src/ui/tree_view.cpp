#include "ui/tree_view.h"

namespace corvane::ui {

bool TreeView::Create(HWND parent, const RECT& design) {
  return CreateControl(
      parent, design, WC_TREEVIEWW,
      WS_VISIBLE | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
      WS_EX_CLIENTEDGE);
}

void TreeView::SetImageLists(HIMAGELIST normal, HIMAGELIST state) {
  if (normal) TreeView_SetImageList(hwnd(), normal, TVSIL_NORMAL);
  if (state) TreeView_SetImageList(hwnd(), state, TVSIL_STATE);
}

HTREEITEM TreeView::Insert(HTREEITEM parent, std::wstring_view text, int image, LPARAM data) {
  std::wstring s(text);
  TVINSERTSTRUCTW ins{};
  ins.hParent = parent ? parent : TVI_ROOT;
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  ins.item.pszText = s.data();
  ins.item.iImage = image;
  ins.item.iSelectedImage = image;
  ins.item.lParam = data;
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(hwnd(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
}

void TreeView::Clear() {
  TreeView_DeleteAllItems(hwnd());
}

void TreeView::Expand(HTREEITEM item, bool expand) {
  TreeView_Expand(hwnd(), item, expand ? TVE_EXPAND : TVE_COLLAPSE);
}

int TreeView::StateImage(HTREEITEM item) const {
  UINT state = TreeView_GetItemState(hwnd(), item, TVIS_STATEIMAGEMASK);
  return static_cast<int>(state >> 12);
}

void TreeView::SetStateImage(HTREEITEM item, int index) {
  TreeView_SetItemState(hwnd(), item, INDEXTOSTATEIMAGEMASK(index), TVIS_STATEIMAGEMASK);
}

void TreeView::SetImage(HTREEITEM item, int image) {
  TVITEMW it{};
  it.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  it.hItem = item;
  it.iImage = image;
  it.iSelectedImage = image;
  SendMessageW(hwnd(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it));
}

LPARAM TreeView::Data(HTREEITEM item) const {
  TVITEMW it{};
  it.mask = TVIF_HANDLE | TVIF_PARAM;
  it.hItem = item;
  SendMessageW(hwnd(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
  return it.lParam;
}

std::wstring TreeView::Text(HTREEITEM item) const {
  wchar_t buffer[512] = {};
  TVITEMW it{};
  it.mask = TVIF_HANDLE | TVIF_TEXT;
  it.hItem = item;
  it.pszText = buffer;
  it.cchTextMax = 512;
  SendMessageW(hwnd(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
  return buffer;
}

bool TreeView::OnReflected(UINT msg, WPARAM, LPARAM lp, LRESULT*) {
  if (msg != WM_NOTIFY) return false;
  auto* hdr = reinterpret_cast<NMHDR*>(lp);
  if (hdr->code == NM_CLICK) {
    TVHITTESTINFO hit{};
    GetCursorPos(&hit.pt);
    ScreenToClient(hwnd(), &hit.pt);
    HTREEITEM item = TreeView_HitTest(hwnd(), &hit);
    if (item && (hit.flags & TVHT_ONITEMSTATEICON) && on_state_click) on_state_click(item);
    return true;
  }
  if (hdr->code == TVN_SELCHANGEDW) {
    if (on_select) on_select(reinterpret_cast<NMTREEVIEWW*>(lp)->itemNew.hItem);
    return true;
  }
  return false;
}

}  // namespace corvane::ui
