#include "ui/form.h"

#include <windowsx.h>

#include <string>

#include "ui/dpi.h"
#include "ui/message_loop.h"
#include "ui/paint.h"

namespace corvane::ui {

void ApplyDpiToChildren(HWND root, int dpi) {
  for (HWND child = GetWindow(root, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (Window* w = Window::FromHandle(child)) w->ApplyDpi(dpi);
    ApplyDpiToChildren(child, dpi);
  }
}

bool Form::CreateForm(HWND owner, int width, int height, std::wstring_view caption, int corner,
                      int drag_height, COLORREF background) {
  owner_ = owner;
  corner_ = corner;
  drag_height_ = drag_height;
  background_ = background;
  std::wstring title(caption);
  DWORD style = WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX;
  // Tab reaches the controls inside child panels and tool windows.
  if (!Create(owner, RECT{0, 0, width, height}, style, WS_EX_CONTROLPARENT, title.c_str())) {
    return false;
  }
  // The size is known in design pixels; the DPI only now that the window exists.
  int dpi = DpiOf(hwnd());
  int w = Scale(width, dpi), h = Scale(height, dpi);
  RECT area;
  if (owner && IsWindowVisible(owner)) {
    GetWindowRect(owner, &area);
  } else {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  }
  int x = area.left + (area.right - area.left - w) / 2;
  int y = area.top + (area.bottom - area.top - h) / 2;
  SetWindowPos(hwnd(), nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  ApplyRegion();
  return true;
}

void Form::ApplyRegion() {
  RECT rc;
  GetWindowRect(hwnd(), &rc);
  int c = Scale(corner_, DpiOf(hwnd()));
  HRGN rgn = CreateRoundRectRgn(0, 0, rc.right - rc.left + 1, rc.bottom - rc.top + 1, c, c);
  SetWindowRgn(hwnd(), rgn, TRUE);  // the window owns the region from here on
}

int Form::ShowModal() {
  HWND owner = owner_;
  // An owner a long operation has disabled stays so after the form: only
  // what this form took is given back.
  const bool took_owner = owner && IsWindowEnabled(owner);
  if (took_owner) EnableWindow(owner, FALSE);
  ShowWindow(hwnd(), SW_SHOW);
  SetForegroundWindow(hwnd());
  modal_ = true;
  result_ = 0;
  MSG msg{};
  bool quit = false;
  while (modal_ && hwnd()) {
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    DispatchLoopMessage(hwnd(), msg);
  }
  modal_ = false;
  if (took_owner) EnableWindow(owner, TRUE);
  if (owner) SetActiveWindow(owner);
  Destroy();
  // What the form covered is drawn again at once, not at the next input.
  if (owner) {
    RedrawWindow(owner, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
  return result_;
}

void Form::Close(int result) {
  result_ = result;
  if (modal_) {
    modal_ = false;
    ShowWindow(hwnd(), SW_HIDE);
  } else {
    Destroy();
  }
}

void Form::Paint(HDC dc, const RECT& client) {
  FillSolid(dc, client, background_);
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      ApplyRegion();
      break;
    case WM_NCHITTEST: {
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      ScreenToClient(hwnd(), &pt);
      if (pt.y >= 0 && pt.y < Scale(drag_height_, dpi())) return HTCAPTION;
      return HTCLIENT;
    }
    case WM_DPICHANGED: {
      const RECT* r = reinterpret_cast<const RECT*>(lp);
      SetWindowPos(hwnd(), nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      int dpi = HIWORD(wp);
      ApplyDpiToChildren(hwnd(), dpi);
      OnDpiChanged(dpi);
      ApplyRegion();
      InvalidateRect(hwnd(), nullptr, TRUE);
      return 0;
    }
    case WM_CLOSE:
      OnCloseRequest();
      return 0;
    case WM_COMMAND: {
      // Enter or Escape turned into IDOK / IDCANCEL by the dialog manager, not
      // a control's own notification: no control of ours is told it was clicked.
      const HWND from = reinterpret_cast<HWND>(lp);
      const int id = LOWORD(wp);
      if (from && GetDlgCtrlID(from) == id) break;
      if (id == IDOK) OnEnterKey();
      if (id == IDCANCEL) OnEscapeKey();
      return 0;
    }
    default:
      break;
  }
  return DefaultHandling(msg, wp, lp);
}

}  // namespace corvane::ui
