#pragma once

#include "platform/win32/win.h"

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/scan_state.h"
#include "ui/pumping_progress.h"

namespace corvane::ui {

// A window's long operation (a repair, a backup, a restore). It keeps the
// window's busy state (a busy tool window is not destroyed under its loop,
// and refuses a second start), takes input away from the main window while
// the work runs if asked (and gives it back when the busy scope that took it
// ends, however it ends), and hands the work a progress sink that shows the
// progress and handles waiting messages, so the windows keep painting and an
// Abort or Cancel button keeps working. Closing the program while it runs
// asks the work to stop through the scan state.
//
// The work runs on the window thread inside Run; Run is the one place that
// would hand it to a worker thread.
class LongOperation {
 public:
  // Without a scan state a stop request has nothing to ask: the close waits
  // until the work is done. stop_value is what a stop request writes
  // (core::kStopRequested for a scan, core::kRepairCancelled for a repair).
  LongOperation() = default;
  LongOperation(core::ScanState& state, uint8_t stop_value) : state_(&state), stop_(stop_value) {}
  LongOperation(const LongOperation&) = delete;
  LongOperation& operator=(const LongOperation&) = delete;
  ~LongOperation() { EnableDown(0); }

  bool busy() const { return busy_ > 0; }

  // Keeps the owner busy for a scope: the questions and dialogs around the
  // work belong to the operation too. What was disabled inside the scope
  // takes input again when it ends.
  class BusyScope {
   public:
    explicit BusyScope(LongOperation& operation)
        : operation_(operation), mark_(operation.disabled_.size()) {
      ++operation_.busy_;
    }
    ~BusyScope() {
      operation_.EnableDown(mark_);
      --operation_.busy_;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    LongOperation& operation_;
    size_t mark_;
  };

  struct Options {
    // Takes no input while the work runs (the main window); null: none.
    HWND disabled_window = nullptr;
    // Shows the progress at each due moment (about every interval_ms).
    std::function<void(const PumpingProgress&)> on_progress;
    DWORD interval_ms = 15;
  };

  // Runs work(progress) and returns what it returns.
  template <typename Work>
  auto Run(const Options& options, Work&& work) {
    using Result = std::invoke_result_t<Work&, PumpingProgress&>;
    if constexpr (std::is_void_v<Result>) {
      RunOnWindowThread(options, [&](PumpingProgress& progress) { work(progress); });
    } else {
      Result result{};
      RunOnWindowThread(options, [&](PumpingProgress& progress) { result = work(progress); });
      return result;
    }
  }

  // A close while busy: asks the work to stop, unless a stop is asked already.
  void RequestStop();

  // Takes input away from a window from now until the innermost busy scope
  // (or Run) ends (a step of the work that first asks questions, then runs
  // long). Outside a busy scope nothing would give it back: refused.
  void DisableUntilDone(HWND window);

 private:
  // Enables again what was disabled after the first `mark` windows.
  void EnableDown(size_t mark);

  void RunOnWindowThread(const Options& options, const std::function<void(PumpingProgress&)>& work);

  std::vector<HWND> disabled_;  // by the running work, in order
  core::ScanState* state_ = nullptr;
  uint8_t stop_ = core::kStopRequested;
  int busy_ = 0;
};

}  // namespace corvane::ui
