#pragma once

#include "platform/win32/win.h"

#include <functional>

namespace corvane::ui {

// The owner's drawing of one list row: its rectangle, index and selection.
using DrawRow = std::function<void(HDC dc, const RECT& r, int index, bool selected)>;

// Hands a WM_DRAWITEM of a list row to the owner's drawing; the result is the
// message's answer.
inline LRESULT DrawListRow(LPARAM lp, const DrawRow& on_draw) {
  const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
  if (dis->itemID != static_cast<UINT>(-1) && on_draw) {
    on_draw(dis->hDC, dis->rcItem, static_cast<int>(dis->itemID),
            (dis->itemState & ODS_SELECTED) != 0);
  }
  return TRUE;
}

}  // namespace corvane::ui
