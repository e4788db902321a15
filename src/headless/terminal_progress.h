#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "core/progress.h"

namespace corvane::headless {

// One line on a terminal, rewritten at most ten times a second: items
// processed and the key being visited. Ticks cost a counter when nothing is due.
class TerminalProgress final : public core::ProgressSink {
 public:
  TerminalProgress(std::ostream& out, bool enabled) : out_(out), enabled_(enabled) {}
  ~TerminalProgress() override { Clear(); }

  void Tick() override;
  void Current(std::string_view text) override;
  void SetLabel(std::string label) { label_ = std::move(label); }
  void Clear();

 private:
  bool Due();
  void Print(std::string_view current);

  std::ostream& out_;
  bool enabled_;
  uint64_t ticks_ = 0;
  std::string label_;
  std::chrono::steady_clock::time_point last_{};
  bool shown_ = false;
};

}  // namespace corvane::headless
