/*
 * Shows a one-line progress display on a terminal stream: Tick counts items and Current names the
 * item at hand. Both redraw only when enabled and when at least 100 ms have passed since the last
 * redraw. Each redraw overwrites the line in place, and Clear erases it only if something was
 * drawn.
 */
#include "headless/terminal_progress.h"

namespace corvane::headless {
namespace {
constexpr auto kInterval = std::chrono::milliseconds(100);
constexpr size_t kWidth = 78;
}  // namespace

bool TerminalProgress::Due() {
  const auto now = std::chrono::steady_clock::now();
  // Due resets the timer only when it returns true, so skipped calls do not delay the next redraw.
  if (now - last_ < kInterval) return false;
  last_ = now;
  return true;
}

void TerminalProgress::Tick() {
  ++ticks_;
  // Looking at the clock is cheap but not free; every 64th item is often enough.
  if (enabled_ && (ticks_ & 63) == 0 && Due()) Print({});
}

void TerminalProgress::Current(std::string_view text) {
  if (enabled_ && Due()) Print(text);
}

void TerminalProgress::Print(std::string_view current) {
  std::string line = label_;
  if (!line.empty()) line += "  ";
  line += std::to_string(ticks_) + " items";
  if (!current.empty()) {
    line += "  ";
    line += current;
  }
  // Example: a 100-byte line is cut at byte 75, moved back over UTF-8 continuation bytes so no
  // character is split, and given "...", which makes at most 78 bytes.
  if (line.size() > kWidth) {
    size_t cut = kWidth - 3;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    line = line.substr(0, cut) + "...";
  }
  // Carriage return plus the erase-to-end-of-line escape replaces the previous line rather than
  // scrolling.
  out_ << "\r\x1b[K" << line << std::flush;
  shown_ = true;
}

void TerminalProgress::Clear() {
  // When nothing was drawn, no escape codes are written, so an idle or disabled display leaves the
  // stream untouched.
  if (!shown_) return;
  out_ << "\r\x1b[K" << std::flush;
  shown_ = false;
}

}  // namespace corvane::headless
