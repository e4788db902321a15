#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::platform {

// DetectPlatform codes.
enum class PlatformFamily : int { Win32s = 1, Windows9x = 2, WindowsNT = 4 };

// GetDriveType codes.
enum class DriveType : int {
  Unknown = 0,
  NoRootDir = 1,
  Removable = 2,
  Fixed = 3,
  Remote = 4,
  CdRom = 5,
  RamDisk = 6,
};

struct WindowsVersion {
  int major = 6;
  int minor = 1;
  int build = 7601;
};

// Facts about the machine and the running program.
class SystemInfo {
 public:
  SystemInfo() = default;
  SystemInfo(const SystemInfo&) = delete;
  SystemInfo& operator=(const SystemInfo&) = delete;
  virtual ~SystemInfo() = default;

  virtual PlatformFamily Platform() = 0;
  virtual WindowsVersion Version() = 0;
  virtual bool Is64BitWindows() = 0;
  // Folders without trailing backslash, e.g. "C:\Windows\system32".
  virtual std::string SystemDirectory() = 0;
  virtual std::string WindowsDirectory() = 0;
  virtual std::string TempDirectory() = 0;
  virtual std::string UserName() = 0;
  virtual std::string UserSid() = 0;
  // letter is 'A'..'Z'.
  virtual DriveType GetDriveType(char letter) = 0;
  // True for a drive the machine has whose files cannot be read from here
  // (an offline machine's drive that was not handed over with it): nothing
  // on it can be called missing. A running Windows reads all of its drives;
  // a letter with no drive at all is not left out, it simply holds nothing.
  virtual bool IsDriveLeftOut(char /*letter*/) { return false; }
  // The folder of the running program file (files "beside the program").
  virtual std::string ProgramDirectory() = 0;
  virtual std::string CurrentDirectory() = 0;
  virtual std::optional<std::string> EnvironmentVariable(const std::string& name) = 0;
  // Command-line parameters after the program name.
  virtual std::vector<std::string> CommandLineParams() = 0;
};

}  // namespace corvane::platform
