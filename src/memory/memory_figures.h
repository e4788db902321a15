#pragma once

#include <cstdint>
#include <string>

#include "platform/system_load.h"

namespace corvane::memory {

// The memory window's history charts hold this many points.
inline constexpr int kHistoryPoints = 50;

// What one reading of the memory status shows, in MB. The charts and the
// memory gauge count whole megabytes (the fraction cut off); the labels
// round to the nearest megabyte.
struct MemoryFigures {
  // Charts: memory in use, and the physical total that tops the memory chart.
  int64_t chart_physical_used = 0;
  int64_t chart_page_file_used = 0;
  int64_t physical_total = 0;
  // Gauge_Mem: total less available, each in whole MB.
  int64_t gauge_position = 0;
  // Labels.
  int64_t page_file_total_label = 0;
  int64_t page_file_free_label = 0;
  int64_t page_file_used_label = 0;
  int64_t physical_total_label = 0;
  int64_t physical_free_label = 0;
  int64_t physical_used_label = 0;
};

MemoryFigures FiguresOf(const platform::MemoryStatus& status);

// "512 MB".
std::string MegabyteText(int64_t megabytes);

}  // namespace corvane::memory
