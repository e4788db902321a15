#include "app/options_model.h"

#include "app/shared_functions.h"

namespace corvane::app {
namespace {

using core::RootKey;

bool FlagSet(platform::RegKey* key, std::string_view name) {
  return key && key->ValueExists(name) && key->ReadString(name).value_or("") == "1";
}

}  // namespace

OptionsState LoadOptions(platform::Registry& reg, std::string_view program_path) {
  OptionsState s;
  if (auto run = reg.OpenRead(RootKey::LocalMachine, kRunKey)) {
    std::string name = platform::ExtractFileName(program_path);
    auto data = run->ReadString(name);
    s.run_at_startup = run->ValueExists(name) && data && *data == program_path;
  }
  auto settings = reg.OpenRead(RootKey::LocalMachine, kSettingsKey);
  s.skip_auto_backup = FlagSet(settings.get(), "NotAutoBackup");
  s.check_update = FlagSet(settings.get(), "CheckUpdate");
  return s;
}

void SaveOptions(platform::Registry& reg, std::string_view program_path, const OptionsState& state,
                 AppSettings& settings) {
  if (auto run = reg.OpenWrite(RootKey::LocalMachine, kRunKey, true)) {
    std::string name = platform::ExtractFileName(program_path);
    if (state.run_at_startup) {
      run->WriteString(name, program_path);
    } else {
      run->DeleteValue(name);
    }
  }
  if (auto key = reg.OpenWrite(RootKey::LocalMachine, kSettingsKey, true)) {
    key->WriteString("CheckUpdate", state.check_update ? "1" : "0");
    key->WriteString("NotAutoBackup", state.skip_auto_backup ? "1" : "0");
  }
  settings.check_update = state.check_update;
  settings.skip_auto_backup = state.skip_auto_backup;
}

std::string VersionLine(platform::FileSystem& fs, std::string_view program_path) {
  std::string name = platform::ExtractFileName(program_path);
  std::string line = "Unknowable Version";
  fs.ForEachEntry(platform::ExtractFileDir(program_path), [&](const platform::DirEntry& e) {
    if (!SameText(e.name, name) || e.is_directory()) return true;
    line = std::string("Version: ") + kInstalledVersion + ", " + LongDateText(e.write_time);
    return false;
  });
  return line;
}

}  // namespace corvane::app
