#include "platform/sim/sim_system_info.h"

#include <charconv>
#include <utility>

#include "platform/sim/sim_processes.h"

namespace corvane::platform::sim {
namespace {

bool ParseInt(std::string_view text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// The build each release shipped with, for a version given without one.
int DefaultBuild(int major, int minor) {
  struct Release {
    int major, minor, build;
  };
  constexpr Release kReleases[] = {{4, 0, 950},  {4, 10, 2222}, {4, 90, 3000}, {5, 0, 2195},
                                   {5, 1, 2600}, {5, 2, 3790},  {6, 0, 6002},  {6, 1, 7601},
                                   {6, 2, 9200}, {6, 3, 9600},  {10, 0, 19045}};
  for (const auto& r : kReleases)
    if (r.major == major && r.minor == minor) return r.build;
  return 0;
}

std::optional<DriveType> ParseDriveType(std::string_view text) {
  struct Name {
    const char* name;
    DriveType type;
  };
  constexpr Name kNames[] = {{"unknown", DriveType::Unknown},     {"none", DriveType::NoRootDir},
                             {"removable", DriveType::Removable}, {"fixed", DriveType::Fixed},
                             {"remote", DriveType::Remote},       {"cdrom", DriveType::CdRom},
                             {"ramdisk", DriveType::RamDisk}};
  for (const auto& n : kNames)
    if (FoldEquals(text, n.name)) return n.type;
  int number = 0;
  if (ParseInt(text, number) && number >= 0 && number <= 6) return static_cast<DriveType>(number);
  return std::nullopt;
}

// "C:\\..." or "C:\\" (a drive letter, a colon and a backslash).
bool IsAbsoluteWindowsPath(std::string_view path) {
  const char d = static_cast<char>(path.empty() ? 0 : path[0] & ~0x20);
  return path.size() >= 3 && d >= 'A' && d <= 'Z' && path[1] == ':' && path[2] == '\\';
}

// Not empty, no backslash, within Windows' 255 characters for a key name.
bool IsKeyName(std::string_view name) {
  return !name.empty() && name.size() <= 255 && name.find('\\') == std::string_view::npos;
}

std::optional<bool> ParseFlag(std::string_view text) {
  if (text == "1" || FoldEquals(text, "true") || FoldEquals(text, "yes")) return true;
  if (text == "0" || FoldEquals(text, "false") || FoldEquals(text, "no")) return false;
  return std::nullopt;
}

std::string DriveOf(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : "C:";
}

}  // namespace

bool ReadMachineIni(const formats::IniFile& ini, SimSystemConfig& config, std::string& error) {
  auto refuse = [&](const char* key, const std::string& value, const char* why) {
    error = std::string("machine.ini: [System] ") + key + "=" + value + " " + why;
    return false;
  };
  auto text = [&](const char* key, std::string& field) {
    if (ini.ValueExists("System", key)) field = ini.ReadString("System", key);
  };
  // Folders are whole Windows paths: a relative or empty one would put the
  // program's files, or the user's, somewhere nobody looks.
  auto folder = [&](const char* key, std::string& field) {
    if (!ini.ValueExists("System", key)) return true;
    const std::string value = ini.ReadString("System", key);
    if (!IsAbsoluteWindowsPath(value)) return refuse(key, value, "is not a full path (C:\\...)");
    field = value;
    return true;
  };
  text("user", config.user_name);
  if (ini.ValueExists("System", "sid")) {
    const std::string sid = ini.ReadString("System", "sid");
    // The SID names the user's key under HKEY_USERS: one key name.
    if (!IsKeyName(sid)) return refuse("sid", sid, "is not a key name");
    config.user_sid = sid;
  }
  if (!folder("windows", config.windows_dir) || !folder("system", config.system_dir) ||
      !folder("temp", config.temp_dir) || !folder("program", config.program_dir) ||
      !folder("current", config.current_dir))
    return false;

  if (ini.ValueExists("System", "version")) {
    std::string v = ini.ReadString("System", "version");
    size_t dot = v.find('.');
    size_t dot2 = dot == std::string::npos ? std::string::npos : v.find('.', dot + 1);
    int major = 0, minor = 0, build = 0;
    std::string_view sv(v);
    bool ok =
        dot != std::string::npos && ParseInt(sv.substr(0, dot), major) &&
        ParseInt(sv.substr(dot + 1, dot2 == std::string::npos ? dot2 : dot2 - dot - 1), minor) &&
        (dot2 == std::string::npos || ParseInt(sv.substr(dot2 + 1), build));
    if (!ok) {
      error = "machine.ini: [System] version=" + v + " is not major.minor";
      return false;
    }
    config.version = {major, minor, build ? build : DefaultBuild(major, minor)};
    // 98 and Me are 4.10 and 4.90; everything else is NT unless platform= says so.
    config.platform =
        major == 4 && minor >= 10 ? PlatformFamily::Windows9x : PlatformFamily::WindowsNT;
  }
  if (ini.ValueExists("System", "now")) {
    const std::string now = ini.ReadString("System", "now");
    core::DateTime t;
    if (!core::DateTime::FromIsoText(now, t)) return refuse("now", now, "is not a date and time");
    config.now = t;
  }
  if (ini.ValueExists("System", "build")) {
    const std::string build = ini.ReadString("System", "build");
    if (!ParseInt(build, config.version.build) || config.version.build < 0)
      return refuse("build", build, "is not a build number");
  }
  if (ini.ValueExists("System", "platform")) {
    int64_t p = ini.ReadInteger("System", "platform", 0);
    if (p != 1 && p != 2 && p != 4) {
      error = "machine.ini: [System] platform must be 1, 2 or 4";
      return false;
    }
    config.platform = static_cast<PlatformFamily>(p);
  }
  if (ini.ValueExists("System", "64bit")) {
    const std::string value = ini.ReadString("System", "64bit");
    const auto flag = ParseFlag(value);
    if (!flag) return refuse("64bit", value, "is not 1 or 0");
    config.is_64bit = *flag;
  }

  if (ini.SectionExists("Drives")) {
    config.drives.fill(DriveType::NoRootDir);
    config.drives_none.fill(false);
    for (const std::string& key : ini.Keys("Drives")) {
      std::string value = ini.ReadString("Drives", key);
      auto type = ParseDriveType(value);
      char letter = key.size() >= 1 ? static_cast<char>(key[0] & ~0x20) : 0;
      if (!type || letter < 'A' || letter > 'Z' ||
          (key.size() > 1 && key != std::string{key[0], ':'})) {
        error = "machine.ini: [Drives] " + key + "=" + value + " is not a drive letter and type";
        return false;
      }
      config.drives[letter - 'A'] = *type;
      config.drives_none[letter - 'A'] = *type == DriveType::NoRootDir;
    }
  }
  for (const std::string& key : ini.Keys("Environment"))
    config.environment[key] = ini.ReadString("Environment", key);
  if (ini.ValueExists("Command", "params"))
    config.params = SplitCommandLine(ini.ReadString("Command", "params"));
  return true;
}

std::string SimSystemInfo::SystemDirectory() {
  if (!config_.system_dir.empty()) return config_.system_dir;
  return config_.windows_dir +
         (config_.platform == PlatformFamily::Windows9x ? "\\SYSTEM" : "\\system32");
}

std::string SimSystemInfo::ProfileDirectory() {
  std::string drive = DriveOf(config_.windows_dir);
  if (config_.platform == PlatformFamily::Windows9x) return config_.windows_dir;
  if (config_.version.major >= 6) return drive + "\\Users\\" + config_.user_name;
  return drive + "\\Documents and Settings\\" + config_.user_name;
}

std::string SimSystemInfo::TempDirectory() {
  if (!config_.temp_dir.empty()) return config_.temp_dir;
  if (config_.platform == PlatformFamily::Windows9x) return config_.windows_dir + "\\TEMP";
  if (config_.version.major >= 6) return ProfileDirectory() + "\\AppData\\Local\\Temp";
  return ProfileDirectory() + "\\Local Settings\\Temp";
}

DriveType SimSystemInfo::GetDriveType(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  if (letter < 'A' || letter > 'Z') return DriveType::NoRootDir;
  return config_.drives[letter - 'A'];
}

bool SimSystemInfo::IsDriveLeftOut(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  return letter >= 'A' && letter <= 'Z' && config_.drives_left_out[letter - 'A'];
}

std::string SimSystemInfo::CurrentDirectory() {
  return config_.current_dir.empty() ? config_.program_dir : config_.current_dir;
}

std::optional<std::string> SimSystemInfo::EnvironmentVariable(const std::string& name) {
  auto it = config_.environment.find(name);
  if (it != config_.environment.end()) return it->second;

  const std::string drive = DriveOf(config_.windows_dir);
  const std::string win = config_.windows_dir;
  std::vector<std::pair<const char*, std::string>> derived = {
      {"windir", win}, {"TEMP", TempDirectory()}, {"TMP", TempDirectory()}};
  if (config_.platform == PlatformFamily::Windows9x) {
    derived.push_back({"COMSPEC", win + "\\COMMAND.COM"});
  } else {
    const std::string profile = ProfileDirectory();
    const bool vista = config_.version.major >= 6;
    const std::string all_users =
        vista ? drive + "\\ProgramData" : drive + "\\Documents and Settings\\All Users";
    const std::string programs = drive + "\\Program Files";
    derived.insert(derived.end(),
                   {{"SystemRoot", win},
                    {"SystemDrive", drive},
                    {"ComSpec", SystemDirectory() + "\\cmd.exe"},
                    {"OS", "Windows_NT"},
                    {"COMPUTERNAME", "SIMPC"},
                    {"USERNAME", config_.user_name},
                    {"USERPROFILE", profile},
                    {"HOMEDRIVE", drive},
                    {"HOMEPATH", profile.substr(drive.size())},
                    {"APPDATA", profile + (vista ? "\\AppData\\Roaming" : "\\Application Data")},
                    {"ALLUSERSPROFILE", all_users},
                    {"ProgramFiles", programs},
                    {"CommonProgramFiles", programs + "\\Common Files"}});
    if (vista) {
      derived.insert(derived.end(), {{"LOCALAPPDATA", profile + "\\AppData\\Local"},
                                     {"ProgramData", all_users},
                                     {"PUBLIC", drive + "\\Users\\Public"}});
    }
    if (config_.is_64bit) {
      derived.insert(derived.end(), {{"ProgramFiles(x86)", programs + " (x86)"},
                                     {"CommonProgramFiles(x86)", programs + " (x86)\\Common Files"},
                                     {"ProgramW6432", programs}});
    }
  }
  for (const auto& [n, v] : derived)
    if (FoldEquals(n, name)) return v;
  return std::nullopt;
}

}  // namespace corvane::platform::sim
