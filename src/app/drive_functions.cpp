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

bool IsOnFixedDrive(const std::vector<std::string>& non_fixed_drives, std::string_view text) {
  // An entry names a drive ("E:", "Q:\"), so it can only occur where a colon
  // stands: the list, up to 24 entries, is compared at those places alone.
  for (size_t colon = text.find(':'); colon != std::string_view::npos;
       colon = text.find(':', colon + 1)) {
    if (colon == 0) continue;
    const std::string_view at = text.substr(colon - 1);
    for (const auto& drive : non_fixed_drives)
      if (drive.size() >= 2 && drive[1] == ':' && drive.size() <= at.size() &&
          ContainsText(at.substr(0, drive.size()), drive))
        return false;
  }
  for (const auto& drive : non_fixed_drives)
    if ((drive.size() < 2 || drive[1] != ':') && ContainsText(text, drive)) return false;
  return true;
}

}  // namespace corvane::app
