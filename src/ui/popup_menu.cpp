#include "ui/popup_menu.h"

namespace corvane::ui {

PopupMenu::PopupMenu(std::span<const MenuRow> rows) : menu_(CreatePopupMenu()) {
  if (!menu_) return;
  for (const MenuRow& row : rows) {
    if (row.separator) {
      AppendMenuW(menu_.get(), MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_STRING | (row.enabled ? MF_ENABLED : MF_GRAYED) |
                 (row.checked ? MF_CHECKED : MF_UNCHECKED);
    AppendMenuW(menu_.get(), flags, row.id, row.caption.c_str());
  }
}

UINT PopupMenu::Show(HWND owner, POINT screen_at) const {
  if (!menu_) return 0;
  // A menu whose owner is not in front stays open after a click elsewhere.
  if (owner) SetForegroundWindow(owner);
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenuEx(menu_.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                       screen_at.x, screen_at.y, owner, nullptr));
  // Lets the menu close properly when the owner is a tray or hidden window.
  if (owner) PostMessageW(owner, WM_NULL, 0, 0);
  return chosen;
}

}  // namespace corvane::ui
