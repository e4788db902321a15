#pragma once

#include "platform/win32/win.h"

#include <string>
#include <string_view>

namespace corvane::ui {

// Base of every window and control of the kit. A window of the kit's own class
// finds its object through GWLP_USERDATA (stored at WM_NCCREATE, cleared when
// the window goes); wrapped system controls (list box, list view...) are found
// through a window property, so a parent can hand them their notifications.
// Positions are given in 96-DPI design pixels and scaled to the window's DPI.
class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND hwnd() const { return hwnd_; }
  bool exists() const { return hwnd_ != nullptr; }

  // The name the windows give a control ("btnScan"), so tests can find it.
  const std::wstring& name() const { return name_; }
  void set_name(std::wstring name) { name_ = std::move(name); }

  // Creates a child (or top-level when parent is null) at a design rectangle.
  // With a null class name the kit's own class is used.
  bool Create(HWND parent, const RECT& design, DWORD style, DWORD ex_style = 0,
              const wchar_t* text = L"", const wchar_t* class_name = nullptr, UINT id = 0);
  void Destroy();

  // Design rectangle (96-DPI pixels, relative to the parent).
  const RECT& design_rect() const { return design_; }
  void MoveTo(const RECT& design);
  int dpi() const;
  // Re-applies position and fonts for a new DPI.
  virtual void ApplyDpi(int dpi);

  void Show(bool visible);
  bool visible() const;
  void Enable(bool enabled);
  bool enabled() const;
  void SetText(std::wstring_view text);
  std::wstring text() const;
  void Invalidate();
  // Dragging this window with the left button moves its top-level window
  // (title areas of the borderless windows).
  void set_drags_window(bool on) { drags_window_ = on; }

  static Window* FromHandle(HWND hwnd);
  // Depth-first search of the descendants of root for a named control.
  static Window* FindByName(HWND root, std::wstring_view name);

 protected:
  // Messages of the kit's own class. The default reflects control
  // notifications to the control's object and paints through Paint.
  virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT DefaultHandling(UINT msg, WPARAM wp, LPARAM lp);
  // Notification sent to the parent about this control, handed back to it.
  virtual bool OnReflected(UINT /*msg*/, WPARAM, LPARAM, LRESULT* /*result*/) { return false; }

  // Owner painting: Paint draws the whole client area into an off-screen DC.
  virtual bool PaintsItself() const { return false; }
  virtual void Paint(HDC /*dc*/, const RECT& /*client*/) {}
  virtual void OnDestroyed() {}

  // Mouse hooks for the kit's own class.
  virtual void OnMouseEnter() {}
  virtual void OnMouseLeave() {}
  virtual void OnClick() {}
  virtual void OnLeftButtonDown(POINT /*pt*/) {}
  bool hot() const { return hot_; }
  // A clickable control by keyboard: a Tab stop (when clickable) whose Enter
  // or Space clicks it, redrawn as it gains and loses the focus so it can
  // show its focus ring. ClickKeyMessage handles those messages and says so.
  void SetTabStop(bool on);
  bool ClickKeyMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
  bool focused() const { return hwnd_ && GetFocus() == hwnd_; }
  // Hand cursor over clickable pictures and links.
  bool hand_cursor_ = false;
  bool drags_window_ = false;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void Detach();
  LRESULT PaintMessage(UINT msg, WPARAM wp);
  void TrackMouse(UINT msg, LPARAM lp);

  HWND hwnd_ = nullptr;
  bool own_class_ = false;
  bool hot_ = false;
  bool pressed_ = false;
  RECT design_{};
  std::wstring name_;
};

// Starts moving the top-level window of `any` as if its caption were dragged.
void BeginWindowDrag(HWND any);

// The kit's window class name.
const wchar_t* KitClassName();

}  // namespace corvane::ui
