#pragma once

#include "platform/restore_points.h"

namespace corvane::platform::win32 {

// System Restore through WMI (root\default, class SystemRestore) over COM,
// SRRemoveRestorePoint from SrClient.dll loaded for the call, and
// ExitWindowsEx for the reboot. Where WMI has no
// SystemRestore class (Windows Server) or one without its methods (Wine),
// every call reports kErrorNotSupported.
class Win32RestorePoints final : public RestorePoints {
 public:
  Status List(std::vector<RestorePoint>& points) override;
  RestorePointCall Create(const std::string& description) override;
  RestorePointCall Restore(uint32_t sequence) override;
  RestorePointCall Remove(uint32_t sequence) override;
  Status Reboot() override;
};

}  // namespace corvane::platform::win32
