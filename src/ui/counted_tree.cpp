#include "ui/counted_tree.h"

#include <algorithm>

#include "ui/dpi.h"
#include "ui/gdi.h"

namespace corvane::ui {
namespace {

constexpr COLORREF kBoxBackground = RGB(255, 255, 255);
constexpr int kCountMargin = 6;
constexpr int kCountGap = 6;  // between a cut caption and the count

// The state pictures: an unused blank (state 0 means none), then the empty
// and the checked box, each a DPI-scaled square.
HIMAGELIST MakeCheckBoxes(int size) {
  HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR24, 3, 0);
  if (!list) return nullptr;
  WindowDc screen(nullptr);
  struct Face {
    bool box;
    UINT state;
  };
  constexpr Face kFaces[] = {
      {false, 0}, {true, DFCS_BUTTONCHECK}, {true, DFCS_BUTTONCHECK | DFCS_CHECKED}};
  for (const Face& face : kFaces) {
    BitmapHandle picture(CreateCompatibleBitmap(screen.get(), size, size));
    MemoryDc dc(screen.get());
    {
      Selected into(dc.get(), picture.get());
      RECT cell{0, 0, size, size};
      Brush white(CreateSolidBrush(kBoxBackground));
      FillRect(dc.get(), &cell, white.get());
      if (face.box) {
        RECT box{1, 1, size - 1, size - 1};
        DrawFrameControl(dc.get(), &box, DFC_BUTTON, face.state | DFCS_FLAT);
      }
    }
    ImageList_Add(list, picture.get(), nullptr);
  }
  return list;
}

}  // namespace

bool CountedTree::Create(HWND parent, const RECT& design) {
  if (!TreeView::Create(parent, design)) return false;
  check_boxes_.reset(MakeCheckBoxes(Scale(16, DpiOf(hwnd()))));
  SetImageLists(nullptr, check_boxes_.get());
  return true;
}

HTREEITEM CountedTree::Add(HTREEITEM parent, std::wstring_view text, int image, LPARAM data) {
  HTREEITEM item = Insert(parent, text, image, data);
  if (item) SetStateImage(item, kUnchecked);
  return item;
}

void CountedTree::SetChecked(HTREEITEM item, bool checked) {
  if (!item) return;
  SetStateImage(item, checked ? kChecked : kUnchecked);
  for (HTREEITEM child = FirstChild(item); child; child = Next(child)) SetChecked(child, checked);
}

void CountedTree::SetCount(HTREEITEM item, std::wstring_view count) {
  if (count.empty()) {
    counts_.erase(item);
  } else {
    counts_[item] = std::wstring(count);
  }
  RECT row;
  if (TreeView_GetItemRect(hwnd(), item, &row, FALSE)) InvalidateRect(hwnd(), &row, TRUE);
}

std::wstring CountedTree::Count(HTREEITEM item) const {
  auto it = counts_.find(item);
  return it == counts_.end() ? std::wstring() : it->second;
}

void CountedTree::UserToggle(HTREEITEM item) {
  Toggle(item);
  if (on_check) on_check(item, Checked(item));
}

LRESULT CountedTree::CustomDraw(NMTVCUSTOMDRAW* draw) {
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return counts_.empty() ? CDRF_DODEFAULT : CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      return CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPOSTPAINT: {
      auto item = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
      auto it = counts_.find(item);
      if (it == counts_.end()) return CDRF_DODEFAULT;
      RECT row;
      if (!TreeView_GetItemRect(hwnd(), item, &row, FALSE)) return CDRF_DODEFAULT;
      RECT client;
      GetClientRect(hwnd(), &client);
      const int dpi = DpiOf(hwnd());
      row.right = client.right - Scale(kCountMargin, dpi);
      HDC dc = draw->nmcd.hdc;
      // In a narrow tree a long caption runs on under the count: it is cut
      // short, a gap before the count, by the tree's own background.
      SIZE extent{};
      GetTextExtentPoint32W(dc, it->second.c_str(), static_cast<int>(it->second.size()), &extent);
      const int count_left = row.right - extent.cx - Scale(kCountGap, dpi);
      RECT text;
      if (TreeView_GetItemRect(hwnd(), item, &text, TRUE) && text.right > count_left) {
        text.left = std::max<LONG>(text.left, count_left);
        const COLORREF back = TreeView_GetBkColor(hwnd());
        const Brush brush(
            CreateSolidBrush(back == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_WINDOW) : back));
        FillRect(dc, &text, brush.get());
      }
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      DrawTextW(dc, it->second.c_str(), static_cast<int>(it->second.size()), &row,
                DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      return CDRF_DODEFAULT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

bool CountedTree::OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg != WM_NOTIFY) return false;
  auto* hdr = reinterpret_cast<NMHDR*>(lp);
  switch (hdr->code) {
    case NM_CUSTOMDRAW:
      *result = CustomDraw(reinterpret_cast<NMTVCUSTOMDRAW*>(lp));
      return true;
    case NM_CLICK: {
      TVHITTESTINFO hit{};
      GetCursorPos(&hit.pt);
      ScreenToClient(hwnd(), &hit.pt);
      HTREEITEM item = TreeView_HitTest(hwnd(), &hit);
      if (item && (hit.flags & TVHT_ONITEMSTATEICON)) UserToggle(item);
      return true;
    }
    case TVN_KEYDOWN:
      if (reinterpret_cast<NMTVKEYDOWN*>(lp)->wVKey == VK_SPACE && selected()) {
        UserToggle(selected());
        *result = 1;  // not part of an incremental search
        return true;
      }
      return false;
    case TVN_DELETEITEMW:
      counts_.erase(reinterpret_cast<NMTREEVIEWW*>(lp)->itemOld.hItem);
      return false;
    default:
      return TreeView::OnReflected(msg, wp, lp, result);
  }
}

}  // namespace corvane::ui
