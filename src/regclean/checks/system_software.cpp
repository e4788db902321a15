#include "regclean/checks/section_checks.h"
#include "regclean/checks/software_walk.h"

namespace corvane::regclean {

// Called for the local machine and then for the users root. The Installer's
// keys and "App Paths" (section 2's) are left out, and so is drive H:.
void ScanSystemSoftware(CheckContext& ctx) {
  static constexpr SoftwareRules kSystem{
      .skip_installer_and_app_paths = true, .skip_drive_h = true, .default_as_word = true};
  ScanSoftwareSettings(ctx, kSystem);
}

ChangeStep RepairSystemSoftware(const ProblemRecord& record) {
  ChangeStep step = DeleteValueStep(record.KeyPath, record.ValueName, record.KeyPath);
  if (record.AuxText == kValueNamedDefault) step.value_name = "default";
  return step;
}

}  // namespace corvane::regclean
