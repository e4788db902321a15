#pragma once

#include "platform/win32/win.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <string_view>

#include "ui/control.h"

namespace corvane::ui {

// A tree view whose items carry a state picture (the check marks of the
// privacy cleaner's catalog) and a normal picture (animated while scanning).
class TreeView : public Control {
 public:
  bool Create(HWND parent, const RECT& design);
  void SetImageLists(HIMAGELIST normal, HIMAGELIST state);

  HTREEITEM Insert(HTREEITEM parent, std::wstring_view text, int image, LPARAM data = 0);
  void Clear();
  void Expand(HTREEITEM item, bool expand = true);

  // State picture index (0 none, 1.. the state list's pictures).
  int StateImage(HTREEITEM item) const;
  void SetStateImage(HTREEITEM item, int index);
  void SetImage(HTREEITEM item, int image);
  LPARAM Data(HTREEITEM item) const;
  std::wstring Text(HTREEITEM item) const;
  HTREEITEM Root() const { return TreeView_GetRoot(hwnd()); }
  HTREEITEM FirstChild(HTREEITEM item) const { return TreeView_GetChild(hwnd(), item); }
  HTREEITEM Next(HTREEITEM item) const { return TreeView_GetNextSibling(hwnd(), item); }
  HTREEITEM selected() const { return TreeView_GetSelection(hwnd()); }

  std::function<void(HTREEITEM item)> on_state_click;
  std::function<void(HTREEITEM item)> on_select;

 protected:
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
};

}  // namespace corvane::ui
