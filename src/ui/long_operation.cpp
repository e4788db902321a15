#include "ui/long_operation.h"

namespace corvane::ui {

void LongOperation::RequestStop() {
  if (!busy() || !state_) return;
  if (state_->value != core::kStopRequested) state_->value = stop_;
}

void LongOperation::RunOnWindowThread(const Options& options,
                                      const std::function<void(PumpingProgress&)>& work) {
  const BusyScope busy(*this);
  // The window takes input again however the work ends.
  struct Disabled {
    explicit Disabled(HWND window) : window(window) {
      if (window) EnableWindow(window, FALSE);
    }
    ~Disabled() {
      if (window) EnableWindow(window, TRUE);
    }
    Disabled(const Disabled&) = delete;
    Disabled& operator=(const Disabled&) = delete;
    HWND window;
  } disabled(options.disabled_window);
  PumpingProgress progress(options.interval_ms);
  if (options.on_progress) progress.on_due = [&] { options.on_progress(progress); };
  work(progress);
}

}  // namespace corvane::ui
