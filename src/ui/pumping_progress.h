#pragma once

#include "platform/win32/win.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/progress.h"

namespace corvane::ui {

// Handles the window messages that are waiting, as the message loop would;
// a quit request is put back for the loop to see.
void PumpMessages();

// The progress sink of the windows: a long loop on the window thread calls it
// per item, and at most every `interval_ms` it lets the window show the
// progress (on_due) and handles waiting messages, so painting, timers and an
// Abort or Cancel button keep working. Between those moments a call costs a
// tick-count read.
class PumpingProgress : public core::ProgressSink {
 public:
  explicit PumpingProgress(DWORD interval_ms = 15) : interval_(interval_ms) {}

  void Tick() override {
    ++ticks_;
    MaybeDue();
  }
  void Current(std::string_view text) override {
    current_.assign(text);
    MaybeDue();
  }
  void Count(size_t count) override {
    count_ = count;
    MaybeDue();
  }
  // Shows the progress and handles messages now.
  void Due();

  uint64_t ticks() const { return ticks_; }
  const std::string& current() const { return current_; }
  size_t count() const { return count_; }

  std::function<void()> on_due;

 private:
  void MaybeDue() {
    DWORD now = GetTickCount();
    if (now - last_ >= interval_) Due();
  }

  DWORD interval_;
  DWORD last_ = 0;
  uint64_t ticks_ = 0;
  std::string current_;
  size_t count_ = 0;
};

}  // namespace corvane::ui
