#pragma once

#include "platform/win32/win.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/unique_resource.h"
#include "ui/tree_view.h"

namespace corvane::ui {

// A tree of check boxes with a count drawn at the right of each row (the
// privacy cleaner's catalog, its exclusions, the junk drive tree). Checking
// or clearing a node, by click on its box, by Space or by call, does the same
// to everything under it.
class CountedTree : public TreeView {
 public:
  static constexpr int kUnchecked = 1;
  static constexpr int kChecked = 2;

  bool Create(HWND parent, const RECT& design);

  // Inserts an unchecked node.
  HTREEITEM Add(HTREEITEM parent, std::wstring_view text, int image = 0, LPARAM data = 0);
  bool Checked(HTREEITEM item) const { return StateImage(item) == kChecked; }
  void SetChecked(HTREEITEM item, bool checked);
  void Toggle(HTREEITEM item) { SetChecked(item, !Checked(item)); }

  // The text drawn right-aligned on the node's row ("" draws nothing).
  void SetCount(HTREEITEM item, std::wstring_view count);
  std::wstring Count(HTREEITEM item) const;

  // After a node's check changed by the user, with its new state.
  std::function<void(HTREEITEM item, bool checked)> on_check;

 protected:
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

 private:
  struct StateListTraits {
    using Type = HIMAGELIST;
    static Type Invalid() { return nullptr; }
    static void Close(Type list) { ImageList_Destroy(list); }
  };
  void UserToggle(HTREEITEM item);
  LRESULT CustomDraw(NMTVCUSTOMDRAW* draw);

  core::UniqueResource<StateListTraits> check_boxes_;
  std::map<HTREEITEM, std::wstring> counts_;
};

}  // namespace corvane::ui
