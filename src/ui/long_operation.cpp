#include "ui/long_operation.h"

namespace corvane::ui {

void LongOperation::RequestStop() {
  if (!busy() || !state_) return;
  if (state_->value != core::kStopRequested) state_->value = stop_;
}

void LongOperation::DisableUntilDone(HWND window) {
  if (!busy() || !window || !IsWindowEnabled(window)) return;
  EnableWindow(window, FALSE);
  disabled_.push_back(window);
}

void LongOperation::EnableDown(size_t mark) {
  while (disabled_.size() > mark) {
    if (IsWindow(disabled_.back())) EnableWindow(disabled_.back(), TRUE);
    disabled_.pop_back();
  }
}

void LongOperation::RunOnWindowThread(const Options& options,
                                      const std::function<void(PumpingProgress&)>& work) {
  const BusyScope busy(*this);
  DisableUntilDone(options.disabled_window);
  PumpingProgress progress(options.interval_ms);
  if (options.on_progress) progress.on_due = [&] { options.on_progress(progress); };
  work(progress);
}

}  // namespace corvane::ui
