#include "app/shared_functions.h"
#include "core/scan_state.h"

namespace corvane::app {

std::vector<std::string> CollectNonFixedDrives(platform::SystemInfo& sys,
                                               const uint8_t* scan_state) {
  using platform::DriveType;
  std::vector<std::string> drives;
  // A and B are floppy letters; asking for them can make the drive spin up.
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    if (scan_state && *scan_state == core::kRepairCancelled) break;
    switch (sys.GetDriveType(letter)) {
      case DriveType::Removable:
      case DriveType::Remote:
      case DriveType::CdRom:
      case DriveType::RamDisk:
        drives.push_back(std::string{letter, ':'});
        break;
      default:
        break;
    }
  }
  return drives;
}

bool IsOnFixedDrive(const std::vector<std::string>& non_fixed_drives, std::string_view text) {
  for (const auto& drive : non_fixed_drives)
    if (ContainsText(text, drive)) return false;
  return true;
}

}  // namespace corvane::app
