#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/status.h"

namespace corvane::platform {

// Windows' "the request is not supported": the machine has no System Restore
// (no "SystemRestore" WMI class, as under Wine, or no restore client library).
inline constexpr uint32_t kErrorNotSupported = 50;

// One instance of the WMI class "SystemRestore" (namespace root\default), its
// four properties as text, as a script reads them. Any may be empty.
struct RestorePoint {
  std::string description;
  std::string creation_time;  // WMI date-time, "yyyymmddHHMMSS.mmmmmmsUUU"
  std::string type;           // RestorePointType
  std::string sequence_number;
};

// A call into System Restore: status says whether it could be made at all
// (kErrorNotSupported when System Restore is missing); result is what the
// method returned (0 is success) when it was made.
struct RestorePointCall {
  Status status;
  uint32_t result = 0;
  bool succeeded() const { return status.ok() && result == 0; }
};

// Windows System Restore: the WMI class for the list, creation and restore,
// the restore client library for removal, and the reboot a restore needs.
// Its service ("srservice" on the older systems) is one of the Services.
class RestorePoints {
 public:
  RestorePoints() = default;
  RestorePoints(const RestorePoints&) = delete;
  RestorePoints& operator=(const RestorePoints&) = delete;
  virtual ~RestorePoints() = default;

  // Every instance, in the order the class gives them.
  virtual Status List(std::vector<RestorePoint>& points) = 0;
  // SystemRestore.CreateRestorePoint(description, 0, 100).
  virtual RestorePointCall Create(const std::string& description) = 0;
  // SystemRestore.Restore(sequence).
  virtual RestorePointCall Restore(uint32_t sequence) = 0;
  // SRRemoveRestorePoint(sequence) of SrClient.dll.
  virtual RestorePointCall Remove(uint32_t sequence) = 0;

  // Restarts Windows at once, forcing programs to close.
  virtual Status Reboot() = 0;
};

}  // namespace corvane::platform
