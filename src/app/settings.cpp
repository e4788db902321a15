#include "app/settings.h"

namespace corvane::app {
namespace {

// Reads a string value, first writing the default when the value is missing.
// A value that exists but is no string reads as the default.
std::string ReadOrCreate(platform::RegKey& key, std::string_view name, std::string_view def) {
  if (!key.ValueExists(name)) {
    key.WriteString(name, def);
    return std::string(def);
  }
  auto text = key.ReadString(name);
  return text ? *text : std::string(def);
}

}  // namespace

AppSettings LoadSettings(platform::Registry& reg, const AppConfig& config) {
  AppSettings info;
  auto key = reg.OpenWrite(core::RootKey::LocalMachine, kSettingsKey, /*create=*/true);
  if (!key) return info;

  info.home_page = ReadOrCreate(*key, "HomePage", config.HomePageUrl());
  info.help_url = ReadOrCreate(*key, "HelpURL", config.HelpUrl());
  info.skip_auto_backup = ReadOrCreate(*key, "NotAutoBackup", "0") == "1";
  const std::string stored = ReadOrCreate(*key, "OneTime", "0");
  info.first_backup_due = stored == "0" || stored.empty();
  info.check_update = ReadOrCreate(*key, "CheckUpdate", "0") == "1";
  key->WriteString("Version", kInstalledVersion);
  return info;
}

}  // namespace corvane::app
