#pragma once

#include "platform/win32/win.h"

#include <utility>

#include "core/unique_resource.h"

namespace corvane::ui {

// Deletes a GDI object (font, bitmap, brush, region...) without touching the
// thread's last error.
template <typename H>
struct GdiTraits {
  using Type = H;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) {
    const DWORD err = GetLastError();
    DeleteObject(h);
    SetLastError(err);
  }
};
template <typename H>
using GdiObject = core::UniqueResource<GdiTraits<H>>;

using Font = GdiObject<HFONT>;
using BitmapHandle = GdiObject<HBITMAP>;
using Brush = GdiObject<HBRUSH>;
using Region = GdiObject<HRGN>;

struct DcTraits {
  using Type = HDC;
  static Type Invalid() { return nullptr; }
  static void Close(Type dc) { DeleteDC(dc); }
};

// A memory DC compatible with `like` (the screen by default).
class MemoryDc : public core::UniqueResource<DcTraits> {
 public:
  explicit MemoryDc(HDC like = nullptr) : UniqueResource(CreateCompatibleDC(like)) {}
};

// A window's DC (the screen's for nullptr), released on scope exit.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// Selects an object into a DC for the scope.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ obj) : dc_(dc), old_(obj ? SelectObject(dc, obj) : nullptr) {}
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;
  ~Selected() {
    if (old_) SelectObject(dc_, old_);
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace corvane::ui
