#pragma once

#include "platform/win32/win.h"

#include <span>
#include <string>

#include "core/unique_resource.h"

namespace corvane::ui {

// One row of a pop-up menu. A separator row needs no id or caption. The row
// owns its caption: a table of rows is often built from texts made on the
// spot, which are gone by the time the menu is made.
struct MenuRow {
  UINT id = 0;
  std::wstring caption;
  bool enabled = true;
  bool checked = false;
  bool separator = false;
};

struct MenuTraits {
  using Type = HMENU;
  static Type Invalid() { return nullptr; }
  static void Close(Type menu) { DestroyMenu(menu); }
};

// A context menu built from a table of rows. Show tracks it at a screen point
// and returns the chosen row's id, or 0 when it was dismissed; the choice is
// returned, not posted, so the caller handles it in place.
class PopupMenu {
 public:
  explicit PopupMenu(std::span<const MenuRow> rows);

  UINT Show(HWND owner, POINT screen_at) const;
  HMENU handle() const { return menu_.get(); }

 private:
  core::UniqueResource<MenuTraits> menu_;
};

}  // namespace corvane::ui
