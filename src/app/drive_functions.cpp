#include "app/shared_functions.h"
#include "core/scan_state.h"

namespace corvane::app {

std::vector<std::string> CollectNonFixedDrives(platform::SystemInfo& sys,
                                               const core::ScanState* state) {
  using platform::DriveType;
  std::vector<std::string> drives;
  // A and B are floppy letters; asking for them can make the drive spin up.
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    if (state && state->repair_cancelled()) break;
    switch (sys.GetDriveType(letter)) {
      case DriveType::Removable:
      case DriveType::Remote:
      case DriveType::CdRom:
      case DriveType::RamDisk:
        drives.push_back(std::string{letter, ':'});
        break;
      default:
        // A letter with no drive at all passes: a file named there is tested
        // like any other, and is missing. A drive an offline machine has but
        // whose files were not handed over does not: its files are not
        // missing, just not here. Only paths on it ("Q:\") are meant; "Q:"
        // alone would pass over every "/type:q" argument.
        if (sys.IsDriveLeftOut(letter)) drives.push_back(std::string{letter, ':', '\\'});
        break;
    }
  }
  return drives;
}

}  // namespace corvane::app
