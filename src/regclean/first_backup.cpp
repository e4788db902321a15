#include "regclean/first_backup.h"

#include "app/settings.h"
#include "core/version.h"

namespace corvane::regclean {

platform::Status MarkFirstBackupOffered(platform::Registry& registry) {
  platform::Status error;
  auto key =
      registry.Open(core::RootKey::LocalMachine, app::kSettingsKey, platform::KeyAccess::ReadWrite,
                    true, platform::RegView::Default, &error);
  if (!key) return error.ok() ? platform::Status::Error(platform::kErrorAccessDenied) : error;
  return key->WriteString("OneTime", "1");
}

std::string FirstBackupDialogModel::Title() {
  return std::string("Corvane ") + core::kProgramVersion + " - Create Full Registry Backup";
}

std::string_view FirstBackupDialogModel::Text() {
  return "Since Corvane has just been run for the first time, it is strongly recommended to have "
         "a full registry backup before you fix the problems. Based on your PC configuration, it "
         "might take a few seconds or minutes.";
}

bool FirstBackupDialogModel::Press(const Exporter& exporter) {
  if (pressed_) return true;
  pressed_ = true;
  message_ = "Please wait until the backup operation is finished.";
  result_ = exporter();
  failed_ = !result_.ok();
  message_ = failed_ ? "The registry backup could not be created: " + result_.error
                     : "Registry backup was successfully created!";
  return false;
}

}  // namespace corvane::regclean
