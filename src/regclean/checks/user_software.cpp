#include "regclean/checks/section_checks.h"
#include "regclean/checks/software_walk.h"

namespace corvane::regclean {

// Every key of the current user is examined.
void ScanUserSoftware(CheckContext& ctx) {
  static constexpr SoftwareRules kUser{
      .skip_installer_and_app_paths = false, .skip_drive_h = false, .default_as_word = false};
  ScanSoftwareSettings(ctx, kUser);
}

ChangeStep RepairUserSoftware(const ProblemRecord& record) {
  // This check records the default value as "", so a value really named
  // "default" is that value and not the key's default value.
  ChangeStep step = DeleteValueStep(record.KeyPath, "", record.KeyPath);
  step.value_name = record.ValueName;
  return step;
}

}  // namespace corvane::regclean
