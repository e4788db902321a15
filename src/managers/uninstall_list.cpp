/*
 * Reads the programs registered for removal from the registry's Uninstall keys and gives the
 * installed-programs window its records, texts, sort order and uninstall command.
 * ReadUninstallList walks UninstallSources in UninstallView and reads each subkey's values once
 * through Values. Each subkey that has both a display name and an uninstall string becomes an
 * UninstallRecord. ExtractProgramPath turns a DisplayIcon or uninstall string into a program file.
 * UninstallCommand chooses between ModifyPath, the whole uninstall string and the quoted extracted
 * program. Install dates are kept raw and formatted only when shown.
 */
#include "managers/uninstall_list.h"

#include <algorithm>

#include "app/shared_functions.h"
#include "platform/cached_file_system.h"

namespace corvane::managers {
namespace {

constexpr std::string_view kUninstallKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr std::string_view kUninstallKey32 =
    "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// IsString accepts only REG_SZ, while IsAnyString also takes REG_EXPAND_SZ. Optional and Version
// use the strict one; DisplayName, UninstallString and ParentKeyName use the loose one.
bool IsString(const core::RawValue* v) {
  return v && v->type == core::kRegSz;
}
bool IsAnyString(const core::RawValue* v) {
  return v && (v->type == core::kRegSz || v->type == core::kRegExpandSz);
}

// One subkey's values, read once.
class Values {
 public:
  explicit Values(platform::RegKey& key) {
    key.ForEachNamedValue([this](const std::string& name, const core::RawValue& value) {
      values_.emplace_back(name, value);
      return true;
    });
  }
  // A linear, case-insensitive search; the first value with a matching name wins.
  const core::RawValue* Find(std::string_view name) const {
    for (const auto& [n, v] : values_)
      if (app::SameText(n, name)) return &v;
    return nullptr;
  }
  bool Has(std::string_view name) const { return Find(name) != nullptr; }

  // "NOT AVAILABLE" when missing, the text of a string, nothing for other types.
  std::string Optional(std::string_view name) const {
    const core::RawValue* v = Find(name);
    if (!v) return std::string(kNotAvailable);
    return IsString(v) ? v->AsString() : std::string();
  }
  std::string AnyString(std::string_view name) const {
    const core::RawValue* v = Find(name);
    return IsAnyString(v) ? v->AsString() : std::string();
  }
  // DisplayVersion wins whenever it exists, even with a non-string type, which gives "". Otherwise
  // VersionMajor and VersionMinor are joined with no separator, so "3" and "2" give "32". A
  // VersionMinor that is not REG_SZ is ignored.
  std::string Version() const {
    if (const core::RawValue* v = Find("DisplayVersion"))
      return IsString(v) ? v->AsString() : std::string();
    const core::RawValue* major = Find("VersionMajor");
    if (!major) return std::string(kNotAvailable);
    std::string text = IsString(major) ? major->AsString() : std::string();
    if (const core::RawValue* minor = Find("VersionMinor"); IsString(minor))
      text += minor->AsString();
    return text;
  }

 private:
  std::vector<std::pair<std::string, core::RawValue>> values_;
};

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

// On 64-bit Windows there are three sources (64-bit machine, WOW6432Node machine, current user);
// otherwise there are two.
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

std::vector<UninstallRecord> ReadUninstallList(platform::Machine& machine,
                                               bool show_windows_update) {
  std::vector<UninstallRecord> list;
  // Many programs name files of the same folders: their answers are kept.
  platform::CachedFileSystem files(machine.files);
  const platform::PathEnv env = platform::PathEnv::For(machine, {}, &files);
  const platform::RegView view = UninstallView(machine.system);
  for (const UninstallSource& source : UninstallSources(machine.system)) {
    auto uninstall =
        machine.registry.Open(source.root, source.path, platform::KeyAccess::Read, false, view);
    if (!uninstall) continue;
    for (const std::string& name : uninstall->SubkeyNames()) {
      auto key = uninstall->OpenSubkey(name);
      if (!key) continue;
      const Values values(*key);
      // Has checks only that the value exists, so a DisplayName of a non-string type passes the
      // filter and leaves the record's name empty.
      if (!values.Has("DisplayName") || !values.Has("UninstallString")) continue;
      // The comparison is exact, so only "OperatingSystem" with that case hides an entry.
      if (!show_windows_update && values.AnyString("ParentKeyName") == "OperatingSystem") continue;
      UninstallRecord r;
      r.DisplayName = values.AnyString("DisplayName");
      r.UninstallString = values.AnyString("UninstallString");
      // A DisplayIcon that exists but is not REG_SZ leaves the icon empty and does not fall back
      // to the uninstall string.
      if (const core::RawValue* icon = values.Find("DisplayIcon"))
        r.IconPath =
            IsString(icon) ? ExtractProgramPath(env, machine.system, icon->AsString()) : "";
      else
        r.IconPath = ExtractProgramPath(env, machine.system, r.UninstallString);
      r.Version = values.Version();
      r.HelpLink = values.Optional("HelpLink");
      r.InstallDate = values.Optional("InstallDate");
      r.InstallLocation = values.Optional("InstallLocation");
      r.Publisher = values.Optional("Publisher");
      r.URLInfoAbout = values.Optional("URLInfoAbout");
      r.URLUpdateInfo = values.Optional("URLUpdateInfo");
      r.ModifyPath = values.Optional("ModifyPath");
      r.SubkeyName = name;
      // The path is as seen in the view used, so 32-bit entries keep their WOW6432Node part;
      // RemoveProgramRegistration deletes this path.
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
  // Only exactly eight digits after trimming are read, as YYYYMMDD. The day digits are copied as
  // they are, so "20080345" gives "Mar. 45, 2008".
  if (date.size() != 8 || !AllDigits(date)) return std::string(kNotAvailable);
  // stoi cannot throw here, since all eight characters are digits.
  const int month = std::stoi(date.substr(4, 2));
  if (month < 1 || month > 12) return std::string(kNotAvailable);
  return std::string(kMonths[month - 1]) + " " + date.substr(6, 2) + ", " + date.substr(0, 4);
}

std::string InstallDateColumn(const UninstallRecord& record) {
  // An absent InstallDate shows blank. An InstallDate of another type is "", which InstallDateText
  // turns into "NOT AVAILABLE".
  if (record.InstallDate == kNotAvailable) return {};
  return InstallDateText(record.InstallDate);
}

void SortUninstallList(std::vector<UninstallRecord>& list, UninstallColumn column, bool ascending) {
  // Dates sort as their raw text, which keeps the YYYYMMDD order, and "NOT AVAILABLE" sorts after
  // every date because 'N' comes after '9'. Names compare as bytes, so "Zeta" comes before
  // "apple".
  auto key = [column](const UninstallRecord& r) {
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
    // Descending swaps the arguments instead of negating, so stable_sort still keeps equal keys in
    // their read order.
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

std::string ExtractProgramPath(const platform::PathEnv& env, platform::SystemInfo& system,
                               std::string_view text) {
  std::string_view in = text;
  // A leading '@' is dropped, and every double quote is removed wherever it stands.
  if (!in.empty() && in.front() == '@') in.remove_prefix(1);
  std::string path;
  for (char c : in)
    if (c != '"') path += c;

  std::string windows = system.WindowsDirectory();
  // Strips a trailing backslash so "%WINDIR%\x" gets no doubled separator. A root such as "C:\"
  // (three characters) keeps it.
  if (windows.size() > 3 && windows.back() == '\\') windows.pop_back();
  const struct {
    std::string_view variable;
    std::string folder;
  } kVariables[] = {{"%SYSTEMROOT%\\", env.windows_dir},
                    {"%PROGRAMFILES%", env.program_files_dir},
                    {"%WINDIR%", windows}};
  // Matching ignores case. Once any variable is replaced, the whole path comes out upper case; a
  // path with no variable keeps its case.
  for (const auto& v : kVariables) {
    const std::string upper = app::UpperCase(path);
    if (upper.find(v.variable) != std::string::npos)
      path = app::UpperCase(app::ReplaceAll(upper, v.variable, v.folder));
  }
  path = app::Trim(path);
  // A bare "MsiExec.exe /X..." gets the system directory put in front, so it names a full path.
  if (app::UpperCase(path).rfind("MSIEXEC.EXE", 0) == 0)
    path = platform::JoinPath(system.SystemDirectory(), path);
  return platform::ExtractPathFromCommand(env, path);
}

std::string UninstallCommand(const platform::PathEnv& env, platform::SystemInfo& system,
                             const UninstallRecord& record) {
  // For names containing "Norton" or "Symantec" (case-sensitive), a usable ModifyPath is returned
  // as it is, instead of the uninstall string.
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
  // The quotes keep a path with spaces together, and MissingUninstaller looks for exactly this
  // quoting to find the file to check.
  return "\"" + program + "\"";
}

}  // namespace corvane::managers
