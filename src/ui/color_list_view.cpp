#include "ui/color_list_view.h"

namespace corvane::ui {

bool ColorListCells(LPARAM lp, const std::function<COLORREF(int position, int column)>& color_of,
                    LRESULT* result) {
  if (reinterpret_cast<NMHDR*>(lp)->code != NM_CUSTOMDRAW) return false;
  auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(lp);
  switch (cd->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      *result = CDRF_NOTIFYITEMDRAW;
      break;
    case CDDS_ITEMPREPAINT:
      *result = CDRF_NOTIFYSUBITEMDRAW;
      break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
      cd->clrText = color_of(static_cast<int>(cd->nmcd.dwItemSpec), cd->iSubItem);
      *result = CDRF_DODEFAULT;
      break;
    default:
      *result = CDRF_DODEFAULT;
      break;
  }
  return true;
}

bool ColorListView::OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_NOTIFY && color_of && ColorListCells(lp, color_of, result)) return true;
  return ListView::OnReflected(msg, wp, lp, result);
}

}  // namespace corvane::ui
