#pragma once

#include "platform/win32/win.h"

#include <functional>

namespace corvane::ui {

// A window-thread timer (the data module's scan and animation timers): ticks
// come through the message loop, so they interleave with the long loops that
// pump messages. Starts disabled.
class Timer {
 public:
  Timer(UINT interval_ms, std::function<void()> on_tick)
      : interval_(interval_ms), on_tick_(std::move(on_tick)) {}
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer() { SetEnabled(false); }

  void SetEnabled(bool enabled);
  bool enabled() const { return id_ != 0; }
  UINT interval() const { return interval_; }
  // One tick now, as if the interval had passed (tests, first paint).
  void Fire() {
    if (on_tick_) on_tick_();
  }

 private:
  static void CALLBACK Proc(HWND, UINT, UINT_PTR id, DWORD);
  UINT interval_;
  std::function<void()> on_tick_;
  UINT_PTR id_ = 0;
};

}  // namespace corvane::ui
