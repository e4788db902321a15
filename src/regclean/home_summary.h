#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "formats/ini_file.h"
#include "core/date_time.h"
#include "platform/machine.h"

namespace corvane::regclean {

inline constexpr int kHomeSections = 17;

// What the home page shows, computed from the scan result file.
struct HomeFigures {
  // Open faults (found minus cleaned) of sections 1..17 by their position in
  // [Scan]; nullopt for a position the file does not reach.
  std::array<std::optional<int64_t>, kHomeSections> open{};
  int64_t total_open = 0;
  core::DateTime last_scan;
  std::string last_days;     // LabelLastDays
  std::string last_scanned;  // LabelLastScanned
  double health = 0;
  int stars = 0;                // lit stars, 0..5
  bool unknown_visible = true;  // picUnknown
  std::string health_label;     // abPCHealth, empty when the health is 0
};

// The figures from a scan result file as read; `now` stands in for a missing
// "Last Scan" and is the reference of the time-ago text.
HomeFigures ComputeHomeFigures(const formats::IniFile& scan_result, const core::DateTime& now);
// Reads "ScanResult" beside the program.
HomeFigures LoadHomeFigures(platform::Machine& machine);

}  // namespace corvane::regclean
