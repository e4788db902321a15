#include "managers/uninstall_list.h"

#include <algorithm>

#include "app/shared_functions.h"

namespace corvane::managers {
namespace {

constexpr std::string_view kUninstallKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr std::string_view kUninstallKey32 =
    "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

bool IsString(const std::optional<core::RawValue>& v) {
  return v && v->type == core::kRegSz;
}
bool IsAnyString(const std::optional<core::RawValue>& v) {
  return v && (v->type == core::kRegSz || v->type == core::kRegExpandSz);
}

// A field that reads "NOT AVAILABLE" when its value is missing, its text
// when it is a string, and nothing for other types.
std::string OptionalField(platform::RegKey& key, std::string_view name) {
  if (!key.ValueExists(name)) return std::string(kNotAvailable);
  const auto v = key.Read(name);
  return IsString(v) ? v->AsString() : std::string();
}

std::string StringField(platform::RegKey& key, std::string_view name) {
  const auto v = key.Read(name);
  return IsAnyString(v) ? v->AsString() : std::string();
}

std::string VersionField(platform::RegKey& key) {
  if (key.ValueExists("DisplayVersion")) {
    const auto v = key.Read("DisplayVersion");
    return IsString(v) ? v->AsString() : std::string();
  }
  if (!key.ValueExists("VersionMajor")) return std::string(kNotAvailable);
  const auto major = key.Read("VersionMajor");
  std::string text = IsString(major) ? major->AsString() : std::string();
  const auto minor = key.Read("VersionMinor");
  if (IsString(minor)) text += minor->AsString();
  return text;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string RemoveProgramQuestion(std::string_view display_name) {
  return "Warning: It is going to remove the registry information of \"" +
         std::string(display_name) +
         "\". After removing, you won't be able to uninstall this program through \"Add or Remove "
         "programs\" in the Control Panel of your system.\rAre you sure to continue this "
         "operation?\r\rSuggestion: Please try the uninstall feature before this operation.";
}

std::vector<UninstallSource> UninstallSources(platform::SystemInfo& system) {
  std::vector<UninstallSource> sources;
  if (system.Is64BitWindows()) {
    sources.push_back({core::RootKey::LocalMachine, std::string(kUninstallKey), "machine, 64-bit"});
    sources.push_back(
        {core::RootKey::LocalMachine, std::string(kUninstallKey32), "machine, 32-bit"});
  } else {
    sources.push_back({core::RootKey::LocalMachine, std::string(kUninstallKey), "machine"});
  }
  sources.push_back({core::RootKey::CurrentUser, std::string(kUninstallKey), "current user"});
  return sources;
}

platform::RegView UninstallView(platform::SystemInfo& system) {
  // The 32-bit view is named by its WOW6432Node path, which the 64-bit view shows.
  return system.Is64BitWindows() ? platform::RegView::Force64 : platform::RegView::Default;
}

std::vector<TUninstallRecord> ReadUninstallList(platform::Machine& machine,
                                                bool show_windows_update) {
  std::vector<TUninstallRecord> list;
  const regclean::PathEnv env = regclean::PathEnv::For(machine, {});
  const platform::RegView view = UninstallView(machine.system);
  for (const UninstallSource& source : UninstallSources(machine.system)) {
    auto uninstall =
        machine.registry.Open(source.root, source.path, platform::KeyAccess::Read, false, view);
    if (!uninstall) continue;
    for (const std::string& name : uninstall->SubkeyNames()) {
      auto key = uninstall->OpenSubkey(name);
      if (!key || !key->ValueExists("DisplayName") || !key->ValueExists("UninstallString"))
        continue;
      if (!show_windows_update &&
          key->ReadString("ParentKeyName").value_or("") == "OperatingSystem")
        continue;
      TUninstallRecord r;
      r.DisplayName = StringField(*key, "DisplayName");
      r.UninstallString = StringField(*key, "UninstallString");
      if (key->ValueExists("DisplayIcon")) {
        const auto icon = key->Read("DisplayIcon");
        r.IconPath =
            IsString(icon) ? ExtractProgramPath(env, machine.system, icon->AsString()) : "";
      } else {
        r.IconPath = ExtractProgramPath(env, machine.system, r.UninstallString);
      }
      r.Version = VersionField(*key);
      r.HelpLink = OptionalField(*key, "HelpLink");
      r.InstallDate = OptionalField(*key, "InstallDate");
      r.InstallLocation = OptionalField(*key, "InstallLocation");
      r.Publisher = OptionalField(*key, "Publisher");
      r.URLInfoAbout = OptionalField(*key, "URLInfoAbout");
      r.URLUpdateInfo = OptionalField(*key, "URLUpdateInfo");
      r.ModifyPath = OptionalField(*key, "ModifyPath");
      r.SubkeyName = name;
      r.KeyPath = source.path + "\\" + name;
      r.source = source;
      list.push_back(std::move(r));
    }
  }
  return list;
}

std::string InstallDateText(std::string_view install_date) {
  static constexpr const char* kMonths[] = {"Jan.",  "Feb.", "Mar.",  "Apr.", "May.", "June.",
                                            "July.", "Aug.", "Sept.", "Oct.", "Nov.", "Dec."};
  const std::string date = app::Trim(install_date);
  if (date.size() != 8 || !AllDigits(date)) return std::string(kNotAvailable);
  const int month = std::stoi(date.substr(4, 2));
  if (month < 1 || month > 12) return std::string(kNotAvailable);
  return std::string(kMonths[month - 1]) + " " + date.substr(6, 2) + ", " + date.substr(0, 4);
}

void SortUninstallList(std::vector<TUninstallRecord>& list, UninstallColumn column,
                       bool ascending) {
  auto key = [column](const TUninstallRecord& r) {
    switch (column) {
      case UninstallColumn::Date:
        return app::Trim(r.InstallDate);
      case UninstallColumn::Publisher:
        return app::Trim(r.Publisher);
      case UninstallColumn::Name:
        break;
    }
    return app::Trim(r.DisplayName);
  };
  std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
    return ascending ? key(a) < key(b) : key(b) < key(a);
  });
}

void UninstallSort::Click(UninstallColumn clicked) {
  if (clicked == column) {
    ascending = !ascending;
  } else {
    column = clicked;
    ascending = true;
  }
}

std::string ExtractProgramPath(const regclean::PathEnv& env, platform::SystemInfo& system,
                               std::string_view text) {
  std::string_view in = text;
  if (!in.empty() && in.front() == '@') in.remove_prefix(1);
  std::string path;
  for (char c : in)
    if (c != '"') path += c;

  std::string windows = system.WindowsDirectory();
  if (windows.size() > 3 && windows.back() == '\\') windows.pop_back();
  const struct {
    std::string_view variable;
    std::string folder;
  } kVariables[] = {{"%SYSTEMROOT%\\", env.windows_dir},
                    {"%PROGRAMFILES%", env.program_files_dir},
                    {"%WINDIR%", windows}};
  for (const auto& v : kVariables) {
    const std::string upper = app::UpperCase(path);
    if (upper.find(v.variable) != std::string::npos)
      path = app::UpperCase(app::ReplaceAll(upper, v.variable, v.folder));
  }
  path = app::Trim(path);
  if (app::UpperCase(path).rfind("MSIEXEC.EXE", 0) == 0)
    path = platform::JoinPath(system.SystemDirectory(), path);
  return regclean::ExtractPathFromCommand(env, path);
}

std::string UninstallCommand(const regclean::PathEnv& env, platform::SystemInfo& system,
                             const TUninstallRecord& record) {
  const bool vendor_tool = record.DisplayName.find("Norton") != std::string::npos ||
                           record.DisplayName.find("Symantec") != std::string::npos;
  if (vendor_tool && record.ModifyPath != kNotAvailable && !app::Trim(record.ModifyPath).empty())
    return record.ModifyPath;
  const std::string upper = app::UpperCase(record.UninstallString);
  // Windows Installer and rundll32 lines run whole, with their arguments and
  // the quotes that keep paths with spaces together.
  if (upper.find("RUNDLL32") != std::string::npos || upper.find("MSIEXEC.EXE") != std::string::npos)
    return record.UninstallString;
  const std::string program = ExtractProgramPath(env, system, record.UninstallString);
  if (program.empty()) return {};
  return "\"" + program + "\"";
}

}  // namespace corvane::managers
