/*
 * Turns one platform memory status reading into the megabyte numbers the memory window shows.
 * FiguresOf first works out the used physical and page-file bytes, then converts each figure in
 * one of two ways. Chart and gauge values cut the fraction off, while labels round to the nearest
 * megabyte with halves going to the even one.
 */
#include "memory/memory_figures.h"

namespace corvane::memory {
namespace {

// One megabyte here is 2^20 bytes.
constexpr uint64_t kMegabyte = 1048576;

int64_t WholeMegabytes(uint64_t bytes) {
  return static_cast<int64_t>(bytes / kMegabyte);
}

// To the nearest megabyte, a half to the even one.
int64_t RoundedMegabytes(uint64_t bytes) {
  uint64_t whole = bytes / kMegabyte;
  const uint64_t rest = bytes % kMegabyte;
  // Worked example: 1572864 bytes (1.5 MB) gives whole 1 and rest 524288, an exact half with an
  // odd whole, so the result is 2. For 2.5 MB the whole is 2, which is even, so it stays 2. rest*2
  // cannot overflow because rest is below 2^20.
  if (rest * 2 > kMegabyte || (rest * 2 == kMegabyte && whole % 2 == 1)) ++whole;
  return static_cast<int64_t>(whole);
}

// In use: total less available, never below nothing should a reading be odd.
uint64_t Used(uint64_t total, uint64_t available) {
  return total > available ? total - available : 0;
}

}  // namespace

MemoryFigures FiguresOf(const platform::MemoryStatus& s) {
  MemoryFigures f;
  const uint64_t physical_used = Used(s.total_physical, s.available_physical);
  const uint64_t page_file_used = Used(s.total_page_file, s.available_page_file);
  f.chart_physical_used = WholeMegabytes(physical_used);
  f.chart_page_file_used = WholeMegabytes(page_file_used);
  f.physical_total = WholeMegabytes(s.total_physical);
  // This is the difference of the two truncated values, so it can differ from chart_physical_used.
  // With a total of 3.5 MB and 0.75 MB available, the gauge is 3 - 0 = 3, but the used bytes (2.75
  // MB) truncate to 2.
  f.gauge_position = WholeMegabytes(s.total_physical) - WholeMegabytes(s.available_physical);
  // The clamp only matters when available exceeds total in whole megabytes.
  if (f.gauge_position < 0) f.gauge_position = 0;
  f.page_file_total_label = RoundedMegabytes(s.total_page_file);
  f.page_file_free_label = RoundedMegabytes(s.available_page_file);
  f.page_file_used_label = RoundedMegabytes(page_file_used);
  f.physical_total_label = RoundedMegabytes(s.total_physical);
  f.physical_free_label = RoundedMegabytes(s.available_physical);
  f.physical_used_label = RoundedMegabytes(physical_used);
  return f;
}

std::string MegabyteText(int64_t megabytes) {
  return std::to_string(megabytes) + " MB";
}

}  // namespace corvane::memory
