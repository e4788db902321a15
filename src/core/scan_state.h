#pragma once

#include <cstdint>

namespace corvane::core {

// The program-wide state byte that long loops poll and Abort/Cancel set.
// Owned by the application and handed to engines by reference.
enum ScanStateValue : uint8_t {
  kIdle = 0,
  kScanning = 1,       // page and tool changes are refused
  kStopRequested = 2,  // the running scan is asked to stop
  kJunkDeleting = 3,
  kRepairCancelled = 4,
};

struct ScanState {
  uint8_t value = kIdle;
  bool stop_requested() const { return value == kStopRequested; }
  bool repair_cancelled() const { return value == kRepairCancelled; }
};

}  // namespace corvane::core
