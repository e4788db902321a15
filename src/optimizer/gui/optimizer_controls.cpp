/*
 * A child panel with a vertical scroll bar that moves its child windows by device pixels. The
 * content height is kept in design pixels at 96 dpi and converted at the window's current dpi,
 * while pos_ counts device pixels already scrolled. SetContentHeight and ApplyDpi refresh the bar.
 * Bar messages and the mouse wheel go through ScrollBy, which clamps the new position, moves the
 * children and refreshes the bar. WM_SETCURSOR is watched to tell on_hover which child the mouse
 * entered.
 */
#include "optimizer/gui/optimizer_controls.h"

#include <algorithm>
#include <string>

#include "ui/paint.h"

namespace corvane::optimizer {

bool ScrollBox::Create(HWND parent, const RECT& design, COLORREF background) {
  background_ = background;
  // WS_EX_CONTROLPARENT lets tab navigation step into the child controls.
  return Window::Create(parent, design, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_CLIPCHILDREN,
                        WS_EX_CONTROLPARENT);
}

void ScrollBox::Paint(HDC dc, const RECT& client) {
  ui::FillSolid(dc, client, background_);
}

void ScrollBox::SetContentHeight(int design_height) {
  content_ = design_height;
  UpdateBar();
}

void ScrollBox::ScrollTo(int design_y) {
  ScrollBy(MulDiv(design_y, dpi(), 96) - pos_);
}

void ScrollBox::UpdateBar() {
  // Before the window exists, only content_ is stored; a later SetContentHeight or ApplyDpi sets
  // the bar.
  if (!hwnd()) return;
  RECT client{};
  GetClientRect(hwnd(), &client);
  SCROLLINFO info{sizeof(info)};
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  // Example: 360 design pixels at 144 dpi is 540 pixels, so the range is 0 to 539. The page is the
  // client height, which sizes the thumb.
  info.nMax = std::max(0, MulDiv(content_, dpi(), 96) - 1);
  info.nPage = static_cast<UINT>(client.bottom);
  info.nPos = pos_;
  SetScrollInfo(hwnd(), SB_VERT, &info, TRUE);
}

void ScrollBox::ScrollBy(int pixels) {
  RECT client{};
  GetClientRect(hwnd(), &client);
  // Example at 96 dpi: content 360 in a client 284 high lets pos_ go from 0 to 76. Content shorter
  // than the client gives a limit of 0.
  const int limit = std::max(0, MulDiv(content_, dpi(), 96) - static_cast<int>(client.bottom));
  const int pos = std::clamp(pos_ + pixels, 0, limit);
  if (pos == pos_) return;
  // Moving down by d pixels shifts the children up by d, which keeps their places equal to design
  // place minus pos_.
  ScrollWindowEx(hwnd(), 0, pos_ - pos, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  pos_ = pos;
  UpdateBar();
}

void ScrollBox::ApplyDpi(int dpi) {
  // The children go back to their design places; the view starts at the top.
  pos_ = 0;
  Window::ApplyDpi(dpi);
  UpdateBar();
}

LRESULT ScrollBox::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_VSCROLL: {
      RECT client{};
      GetClientRect(hwnd(), &client);
      // One line is 24 design pixels, the height of one tweak row.
      const int line = MulDiv(24, dpi(), 96);
      SCROLLINFO info{sizeof(info)};
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(hwnd(), SB_VERT, &info);
      switch (LOWORD(wp)) {
        case SB_LINEUP:
          ScrollBy(-line);
          break;
        case SB_LINEDOWN:
          ScrollBy(line);
          break;
        case SB_PAGEUP:
          ScrollBy(-static_cast<int>(client.bottom));
          break;
        case SB_PAGEDOWN:
          ScrollBy(client.bottom);
          break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
          // The track position is absolute, so only the difference from pos_ is scrolled.
          ScrollBy(info.nTrackPos - pos_);
          break;
        default:
          break;
      }
      return 0;
    }
    case WM_MOUSEWHEEL:
      // One notch (120) away from the user gives -72 pixels at 96 dpi, scrolling up. Integer
      // division makes partial deltas below 120 scroll nothing.
      ScrollBy(-GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA * MulDiv(3 * 24, dpi(), 96));
      return 0;
    case WM_SETCURSOR: {
      const HWND over = reinterpret_cast<HWND>(wp);
      // on_hover fires only when the cursor enters a different child, never for the box itself.
      if (over != hwnd() && over != last_hover_ && on_hover) on_hover(over);
      last_hover_ = over;
      break;
    }
    default:
      break;
  }
  // WM_SETCURSOR still reaches the base class so the cursor gets set; the scroll messages have
  // already returned 0.
  return Window::HandleMessage(msg, wp, lp);
}

}  // namespace corvane::optimizer
