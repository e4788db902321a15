#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "formats/ini_file.h"
#include "platform/sim/defaults.h"
#include "platform/sim/name_fold.h"
#include "platform/system_info.h"

namespace corvane::platform::sim {

// What a simulated machine says about itself. Empty folders are derived from
// the others as Windows lays them out for that version.
struct SimSystemConfig {
  PlatformFamily platform = PlatformFamily::WindowsNT;
  WindowsVersion version;  // Windows 7 SP1
  bool is_64bit = true;
  std::string windows_dir = "C:\\Windows";
  std::string system_dir;  // "" = <windows>\system32
  std::string temp_dir;    // "" = the user's temp folder
  std::string user_name = kDefaultUserName;
  std::string user_sid = kDefaultUserSid;
  std::string program_dir = kDefaultProgramDir;
  std::string current_dir;  // "" = the program folder
  std::array<DriveType, 26> drives = DefaultDrives();
  // Letters machine.ini gives as "none": the machine has no such drive, even
  // where its folder holds one for it.
  std::array<bool, 26> drives_none{};
  // Letters whose drive the machine has but whose files are not here (see
  // SystemInfo::IsDriveLeftOut).
  std::array<bool, 26> drives_left_out{};
  // Overrides and additions to the derived environment; names compare as Windows does.
  std::map<std::string, std::string, FoldLess> environment;
  std::vector<std::string> params;
  // The machine's time when it is loaded; nullopt = the host's time now.
  std::optional<core::DateTime> now;

  static std::array<DriveType, 26> DefaultDrives() {
    std::array<DriveType, 26> d;
    d.fill(DriveType::NoRootDir);
    d['C' - 'A'] = DriveType::Fixed;
    return d;
  }
};

// Reads machine.ini:
//   [System]      version=6.1 build=7601 platform=4 64bit=1 user= sid= windows= system=
//                 temp= program= current= now=2024-03-15T10:00:00 (a fixed time;
//                 without it the machine's clock starts at the host's time)
//   [Drives]      C=fixed D=cdrom E=removable F=remote G=ramdisk none (or the numbers);
//                 a letter not named is no drive unless the folder holds it
//   [Environment] NAME=value
//   [Command]     params=first "second with spaces"
// Anything missing keeps its default. False with a message for a value that
// makes no sense (an unknown drive type, a version that is not a number).
bool ReadMachineIni(const formats::IniFile& ini, SimSystemConfig& config, std::string& error);

class SimSystemInfo final : public SystemInfo {
 public:
  SimSystemInfo() = default;
  explicit SimSystemInfo(SimSystemConfig config) : config_(std::move(config)) {}

  SimSystemConfig& config() { return config_; }

  PlatformFamily Platform() override { return config_.platform; }
  WindowsVersion Version() override { return config_.version; }
  bool Is64BitWindows() override { return config_.is_64bit; }
  std::string SystemDirectory() override;
  std::string WindowsDirectory() override { return config_.windows_dir; }
  std::string TempDirectory() override;
  std::string UserName() override { return config_.user_name; }
  std::string UserSid() override { return config_.user_sid; }
  DriveType GetDriveType(char letter) override;
  bool IsDriveLeftOut(char letter) override;
  std::string ProgramDirectory() override { return config_.program_dir; }
  std::string CurrentDirectory() override;
  std::optional<std::string> EnvironmentVariable(const std::string& name) override;
  std::vector<std::string> CommandLineParams() override { return config_.params; }

  // The user's profile folder ("C:\Users\User", "C:\Documents and Settings\User").
  std::string ProfileDirectory();

 private:
  SimSystemConfig config_;
};

}  // namespace corvane::platform::sim
