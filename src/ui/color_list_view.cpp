#include "ui/color_list_view.h"

namespace corvane::ui {

bool ColorListView::OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_NOTIFY && color_of && reinterpret_cast<NMHDR*>(lp)->code == NM_CUSTOMDRAW) {
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(lp);
    switch (cd->nmcd.dwDrawStage) {
      case CDDS_PREPAINT:
        *result = CDRF_NOTIFYITEMDRAW;
        return true;
      case CDDS_ITEMPREPAINT:
        *result = CDRF_NOTIFYSUBITEMDRAW;
        return true;
      case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        cd->clrText = color_of(static_cast<int>(cd->nmcd.dwItemSpec), cd->iSubItem);
        *result = CDRF_DODEFAULT;
        return true;
      default:
        *result = CDRF_DODEFAULT;
        return true;
    }
  }
  return ListView::OnReflected(msg, wp, lp, result);
}

}  // namespace corvane::ui
