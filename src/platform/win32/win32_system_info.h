#pragma once

#include "platform/system_info.h"

namespace corvane::platform::win32 {

// Facts about the live machine and the running program.
class Win32SystemInfo : public SystemInfo {
 public:
  PlatformFamily Platform() override;
  WindowsVersion Version() override;
  bool Is64BitWindows() override;
  std::string SystemDirectory() override;
  std::string WindowsDirectory() override;
  std::string TempDirectory() override;
  std::string UserName() override;
  std::string UserSid() override;
  DriveType GetDriveType(char letter) override;
  std::string ProgramDirectory() override;
  std::string CurrentDirectory() override;
  std::optional<std::string> EnvironmentVariable(const std::string& name) override;
  std::vector<std::string> CommandLineParams() override;
};

}  // namespace corvane::platform::win32
