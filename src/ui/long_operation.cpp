#include "ui/long_operation.h"

namespace corvane::ui {

void LongOperation::RequestStop() {
  if (!busy() || !state_) return;
  if (state_->value != core::kStopRequested) state_->value = stop_;
}

void LongOperation::DisableUntilDone(HWND window) {
  if (!window || !IsWindowEnabled(window)) return;
  EnableWindow(window, FALSE);
  disabled_.push_back(window);
}

void LongOperation::RunOnWindowThread(const Options& options,
                                      const std::function<void(PumpingProgress&)>& work) {
  const BusyScope busy(*this);
  // What this run disabled takes input again however the work ends.
  struct Reenable {
    explicit Reenable(std::vector<HWND>& windows) : windows(windows), mark(windows.size()) {}
    ~Reenable() {
      while (windows.size() > mark) {
        if (IsWindow(windows.back())) EnableWindow(windows.back(), TRUE);
        windows.pop_back();
      }
    }
    Reenable(const Reenable&) = delete;
    Reenable& operator=(const Reenable&) = delete;
    std::vector<HWND>& windows;
    size_t mark;
  } reenable(disabled_);
  DisableUntilDone(options.disabled_window);
  PumpingProgress progress(options.interval_ms);
  if (options.on_progress) progress.on_due = [&] { options.on_progress(progress); };
  work(progress);
}

}  // namespace corvane::ui
