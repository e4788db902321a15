#include "ui/window.h"

#include <windowsx.h>

#include "ui/dpi.h"
#include "ui/gdi.h"

namespace corvane::ui {
namespace {

constexpr wchar_t kObjectProp[] = L"Corvane.Window";

HINSTANCE Instance() {
  return GetModuleHandleW(nullptr);
}

}  // namespace

void BeginWindowDrag(HWND any) {
  ReleaseCapture();
  SendMessageW(GetAncestor(any, GA_ROOT), WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

const wchar_t* KitClassName() {
  return L"CorvaneWindow";
}

Window::~Window() {
  Destroy();
}

bool Window::Create(HWND parent, const RECT& design, DWORD style, DWORD ex_style,
                    const wchar_t* text, const wchar_t* class_name, UINT id) {
  static const ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &Window::Proc;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = KitClassName();
    return RegisterClassExW(&wc);
  }();
  if (!atom) return false;
  design_ = design;
  own_class_ = class_name == nullptr;
  // Top-level forms size themselves once they know their DPI.
  const RECT r = parent ? ScaleRect(design, DpiOf(parent)) : design;
  // Overlapping siblings (a picture under its stand-in) must not paint over each other.
  if (style & WS_CHILD) style |= WS_CLIPSIBLINGS;
  HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
  HWND h = CreateWindowExW(ex_style, own_class_ ? KitClassName() : class_name, text, style, r.left,
                           r.top, r.right - r.left, r.bottom - r.top, parent, menu, Instance(),
                           own_class_ ? this : nullptr);
  if (!h) return false;
  if (!own_class_) {
    hwnd_ = h;
    SetPropW(h, kObjectProp, this);
  }
  return true;
}

void Window::Destroy() {
  if (!hwnd_) return;
  HWND h = hwnd_;
  if (!IsWindow(h) || GetPropW(h, kObjectProp) != this) {
    hwnd_ = nullptr;  // already gone with its parent
    return;
  }
  if (own_class_) {
    DestroyWindow(h);  // WM_NCDESTROY detaches
  } else {
    RemovePropW(h, kObjectProp);
    hwnd_ = nullptr;
    DestroyWindow(h);
  }
}

void Window::Detach() {
  if (!hwnd_) return;
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  RemovePropW(hwnd_, kObjectProp);
  hwnd_ = nullptr;
}

void Window::MoveTo(const RECT& design) {
  design_ = design;
  if (hwnd_ && (GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD)) {
    RECT r = ScaleRect(design_, dpi());
    SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

int Window::dpi() const {
  return hwnd_ ? DpiOf(hwnd_) : kDesignDpi;
}

void Window::ApplyDpi(int dpi) {
  if (!hwnd_ || !(GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD)) return;
  RECT r = ScaleRect(design_, dpi);
  SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  Invalidate();
}

void Window::Show(bool visible) {
  if (hwnd_) ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}
bool Window::visible() const {
  return hwnd_ && IsWindowVisible(hwnd_);
}
void Window::Enable(bool enabled) {
  if (hwnd_ && (IsWindowEnabled(hwnd_) != FALSE) != enabled) {
    EnableWindow(hwnd_, enabled);
    Invalidate();
  }
}
bool Window::enabled() const {
  return hwnd_ && IsWindowEnabled(hwnd_);
}

void Window::SetText(std::wstring_view text) {
  if (!hwnd_) return;
  std::wstring s(text);
  SetWindowTextW(hwnd_, s.c_str());
  Invalidate();
}

std::wstring Window::text() const {
  if (!hwnd_) return {};
  int n = GetWindowTextLengthW(hwnd_);
  std::wstring s(static_cast<size_t>(n) + 1, L'\0');
  n = GetWindowTextW(hwnd_, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return s;
}

void Window::Invalidate() {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

Window* Window::FromHandle(HWND hwnd) {
  return hwnd ? static_cast<Window*>(GetPropW(hwnd, kObjectProp)) : nullptr;
}

Window* Window::FindByName(HWND root, std::wstring_view name) {
  for (HWND child = GetWindow(root, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    Window* w = FromHandle(child);
    if (w && w->name() == name) return w;
    if (Window* found = FindByName(child, name)) return found;
  }
  return nullptr;
}

LRESULT CALLBACK Window::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    SetPropW(hwnd, kObjectProp, self);
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    LRESULT r = DefWindowProcW(hwnd, msg, wp, lp);
    self->Detach();
    self->OnDestroyed();
    return r;
  }
  return self->HandleMessage(msg, wp, lp);
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  return DefaultHandling(msg, wp, lp);
}

LRESULT Window::DefaultHandling(UINT msg, WPARAM wp, LPARAM lp) {
  HWND h = hwnd_;
  switch (msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
      if (PaintsItself()) return PaintMessage(msg, wp);
      break;
    case WM_ERASEBKGND:
      if (PaintsItself()) return 1;
      break;
    case WM_SETCURSOR:
      if (hand_cursor_ && LOWORD(lp) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
      TrackMouse(msg, lp);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (drags_window_) {
        BeginWindowDrag(h);
        return 0;
      }
      pressed_ = true;
      OnLeftButtonDown(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      return 0;
    case WM_LBUTTONUP:
      if (pressed_) {
        pressed_ = false;
        RECT rc;
        GetClientRect(h, &rc);
        POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        if (PtInRect(&rc, pt) && IsWindowEnabled(h)) OnClick();
      }
      return 0;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT: {
      HWND from = nullptr;
      if (msg == WM_COMMAND || msg >= WM_CTLCOLORMSGBOX) from = reinterpret_cast<HWND>(lp);
      if (msg == WM_NOTIFY) from = reinterpret_cast<NMHDR*>(lp)->hwndFrom;
      if (msg == WM_DRAWITEM) from = reinterpret_cast<DRAWITEMSTRUCT*>(lp)->hwndItem;
      if (msg == WM_MEASUREITEM) {
        from = GetDlgItem(h, static_cast<int>(reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->CtlID));
      }
      Window* control = FromHandle(from);
      LRESULT result = 0;
      if (control && control != this && control->OnReflected(msg, wp, lp, &result)) return result;
      break;
    }
    default:
      break;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

void Window::SetTabStop(bool on) {
  if (!hwnd_) return;
  const LONG style = GetWindowLongW(hwnd_, GWL_STYLE);
  const LONG wanted = on ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
  if (wanted != style) SetWindowLongW(hwnd_, GWL_STYLE, wanted);
}

namespace {
bool IsClickKey(WPARAM key) {
  return key == VK_RETURN || key == VK_SPACE;
}
}  // namespace

bool Window::ClickKeyMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  *result = 0;
  switch (msg) {
    case WM_GETDLGCODE: {
      // Enter and Space come to the control instead of the dialog manager,
      // which would otherwise turn Enter into the window's default command.
      const MSG* key = reinterpret_cast<const MSG*>(lp);
      if (key && (key->message == WM_KEYDOWN || key->message == WM_CHAR) &&
          IsClickKey(key->wParam)) {
        *result = DLGC_WANTMESSAGE;
      }
      return true;
    }
    case WM_KEYDOWN:
      // Auto-repeat (bit 30: the key was already down) clicks once only.
      if (IsClickKey(wp) && !(lp & (1 << 30))) {
        if (IsWindowEnabled(hwnd_)) OnClick();
        return true;
      }
      return false;
    case WM_CHAR:
      return IsClickKey(wp);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Invalidate();
      return false;
    default:
      return false;
  }
}

void Window::TrackMouse(UINT msg, LPARAM) {
  if (msg == WM_MOUSEMOVE && !hot_) {
    hot_ = true;
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd_, 0};
    TrackMouseEvent(&tme);
    OnMouseEnter();
  } else if (msg == WM_MOUSELEAVE && hot_) {
    hot_ = false;
    pressed_ = false;
    OnMouseLeave();
  }
}

LRESULT Window::PaintMessage(UINT msg, WPARAM wp) {
  RECT rc;
  GetClientRect(hwnd_, &rc);
  if (msg == WM_PRINTCLIENT) {
    Paint(reinterpret_cast<HDC>(wp), rc);
    return 0;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  int w = rc.right, h = rc.bottom;
  if (w > 0 && h > 0) {
    // Off-screen first: no flicker when pictures and text are redrawn.
    MemoryDc mem(dc);
    BitmapHandle bmp(CreateCompatibleBitmap(dc, w, h));
    {
      Selected selected(mem.get(), bmp.get());
      Paint(mem.get(), rc);
      BitBlt(dc, 0, 0, w, h, mem.get(), 0, 0, SRCCOPY);
    }
  }
  EndPaint(hwnd_, &ps);
  return 0;
}

}  // namespace corvane::ui
