/*
 * Builds the startup list and the restore list from the startup folders, the Run-type keys,
 * win.ini's [Load] and [Run] sections and the list files in the backup folder. List clears
 * problems_ and then gathers rows in a fixed order: the common folder's entries, the disabled
 * files of del.txt, the user folder's entries, the registry values, the win.ini entries and
 * finally the lines of startup.dat. One Lookup serves a whole listing, so each program file's
 * version information is read at most once. ReadList and ReadWinIni record an unreadable file in
 * problems_ and carry on, so a listing still returns whatever could be read.
 */
#include <algorithm>
#include <map>
#include <utility>

#include "app/program_files.h"
#include "app/shared_functions.h"
#include "changes/reg_backup.h"
#include "managers/startup_manager.h"
#include "platform/cached_file_system.h"
#include "platform/ini_files.h"
#include "platform/path_functions.h"

namespace corvane::managers {
namespace {

// RunKeys appends each of these names to every base path, giving 12 keys on 64-bit Windows and 8
// otherwise.
constexpr const char* kRunKeyNames[] = {"Run", "RunOnce", "RunOnceEx", "RunServices"};
constexpr std::string_view kCurrentVersion = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";
constexpr std::string_view kCurrentVersion32 =
    "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\";

// The root's name, a backslash, then the path: the same form as EntryLine::location, so a live
// value's location matches the location part of its startup.dat line.
std::string Location(core::RootKey root, std::string_view path) {
  return std::string(core::RootKeyName(root)) + "\\" + std::string(path);
}

}  // namespace

// The order is fixed at seven pairs, because StartupListModel indexes this vector by detail number
// 0 to 6 (its kDetailRows), so a row added here must be counted there too.
std::vector<std::pair<std::string, std::string>> DetailRows(const StartupDetails& d) {
  return {{"Type", d.type},
          {"Postion", d.location},
          {"Product Name", d.product_name},
          {"Publish Name", d.company_name},
          {"Version", d.file_version},
          {"Description", d.file_description},
          {"File Path", d.file_path}};
}

// The backup folder is resolved once, beside the program; save_registry may be left empty.
StartupManager::StartupManager(platform::Machine& machine, SaveRegistry save_registry)
    : machine_(machine),
      backup_folder_(app::BesideProgram(machine.system, changes::kRepairBackupFolder)),
      save_registry_(std::move(save_registry)) {}

// If the same unreadable file is read again before problems_ is cleared, its text is added only
// once.
std::vector<std::string> StartupManager::ReadList(std::string_view name) {
  std::string problem;
  auto lines = ReadListFile(machine_.files, FilePath(name), &problem);
  if (!problem.empty() && std::find(problems_.begin(), problems_.end(), problem) == problems_.end())
    problems_.push_back(std::move(problem));
  return lines;
}

// A missing win.ini counts as readable, since it simply has no entries; any other failure clears
// *readable and records one problem line, while the IniFile is still returned.
formats::IniFile StartupManager::ReadWinIni(bool* readable) {
  const std::string path = WinIniPath();
  platform::Status status;
  formats::IniFile ini = platform::LoadIniFile(machine_.files, path, &status);
  const bool ok = status.ok() || status.not_found();
  if (readable) *readable = ok;
  if (!ok) {
    std::string problem =
        path + " " + platform::ReadFailureText(status, platform::kReadLimitDefault) + "; not read";
    if (std::find(problems_.begin(), problems_.end(), problem) == problems_.end())
      problems_.push_back(std::move(problem));
  }
  return ini;
}

std::string StartupManager::FilePath(std::string_view name) const {
  return platform::JoinPath(backup_folder_, name);
}

std::string StartupManager::WinIniPath() {
  return platform::JoinPath(machine_.system.WindowsDirectory(), "win.ini");
}

platform::RegView StartupManager::View() {
  // The 32-bit view's keys are named by their WOW6432Node path, which only
  // the 64-bit view shows: a 32-bit build must ask for it.
  return machine_.system.Is64BitWindows() ? platform::RegView::Force64 : platform::RegView::Default;
}

// Folders come first because the list files live inside them. An existing list file is left as it
// is, and only a missing one is created empty; the first failure stops the work and keeps what was
// already created.
platform::Status StartupManager::Prepare() {
  for (const std::string& folder : {backup_folder_, FilePath(kFileCopiesFolder)})
    if (auto s = changes::EnsureFolder(machine_.files, folder); !s.ok()) return s;
  for (std::string_view name : {kDisabledEntriesFile, kRemovedEntriesFile, kFileEntriesFile}) {
    const std::string path = FilePath(name);
    if (machine_.files.Exists(path)) continue;
    if (auto s = machine_.files.WriteText(path, ""); !s.ok()) return s;
  }
  return platform::Status::Ok();
}

// The order is the machine's keys, then the WOW6432Node keys (64-bit Windows only), then the
// user's keys; List shows registry rows in this same order.
std::vector<StartupManager::RunKey> StartupManager::RunKeys() {
  std::vector<RunKey> keys;
  for (const char* name : kRunKeyNames)
    keys.push_back({core::RootKey::LocalMachine, std::string(kCurrentVersion) + name});
  if (machine_.system.Is64BitWindows())
    for (const char* name : kRunKeyNames)
      keys.push_back({core::RootKey::LocalMachine, std::string(kCurrentVersion32) + name});
  for (const char* name : kRunKeyNames)
    keys.push_back({core::RootKey::CurrentUser, std::string(kCurrentVersion) + name});
  return keys;
}

// One listing's view of the files: many entries name the same programs.
struct StartupManager::Lookup {
  // The cache wraps machine.files so that the many rows naming one program ask about it only once.
  platform::CachedFileSystem files;
  // Built over the cache, so resolving commands uses cached answers too.
  platform::PathEnv env;
  // A nullopt is kept as well, so a file without version information is not asked again;
  // upper-casing lets different spellings of one path share an entry.
  std::map<std::string, std::optional<platform::FileVersionInfo>> versions;  // by upper-case path
  explicit Lookup(platform::Machine& machine)
      : files(machine.files), env(platform::PathEnv::For(machine, {}, &files)) {}
};

std::optional<StartupDetails> StartupManager::DetailsFor(Lookup& lookup,
                                                         const std::string& location,
                                                         const std::string& value_name,
                                                         const std::string& command) {
  // When no existing program file can be found, the row gets no details and the model shows no
  // detail rows under it.
  const std::string file = platform::ExtractCommandPath(lookup.env, command);
  if (file.empty() || !lookup.files.FileExists(file)) return std::nullopt;
  StartupDetails d;
  d.location = location;
  d.value_name = value_name;
  d.file_path = file;
  // try_emplace inserts an empty optional only the first time a path is seen, and only then is
  // VersionInfo read.
  auto [at, fresh] = lookup.versions.try_emplace(app::UpperCase(file));
  if (fresh) at->second = machine_.files.VersionInfo(file);
  if (const auto& info = at->second) {
    d.product_name = app::Trim(info->product_name);
    d.company_name = app::Trim(info->company_name);
    d.file_version = app::Trim(info->file_version);
    d.file_description = app::Trim(info->file_description);
  }
  return d;
}

void StartupManager::AddFolderRows(const std::string& folder, std::vector<StartupRow>& rows) {
  // An empty folder name, for a shell folder that was not found, adds no rows.
  if (folder.empty()) return;
  // Every entry that ForEachEntry reports becomes an enabled row; the callback returns true each
  // time.
  machine_.files.ForEachEntry(folder, [&](const platform::DirEntry& e) {
    StartupRow row;
    row.kind = StartupKind::FolderEntry;
    row.name = e.name;
    row.path = platform::JoinPath(folder, e.name);
    row.enabled = true;
    row.type = kTypeFolder;
    rows.push_back(std::move(row));
    return true;
  });
}

void StartupManager::AddDisabledFileRows(std::vector<StartupRow>& rows) {
  for (const auto& line : ReadList(kFileEntriesFile)) {
    const auto f = ParseFileLine(line);
    // Lines that do not parse and removed (not disabled) files are skipped, as is a file already
    // back in its startup folder, which AddFolderRows lists instead, so no file is shown twice.
    if (!f || !f->disabled || machine_.files.Exists(f->startup_path)) continue;
    StartupRow row;
    row.kind = StartupKind::DisabledFile;
    row.name = f->startup_path;
    row.path = f->copy_path;
    row.enabled = false;
    row.type = kTypeFolder;
    // The exact line is kept so that a later action can find and retire that very line.
    row.line = line;
    rows.push_back(std::move(row));
  }
}

void StartupManager::AddRegistryRows(const RunKey& run, std::vector<StartupRow>& rows) {
  // The key is opened for reading in View(); a key that does not exist adds no rows.
  auto key = machine_.registry.Open(run.root, run.path, platform::KeyAccess::Read, false, View());
  if (!key) return;
  const std::string location = Location(run.root, run.path);
  key->ForEachNamedValue([&](const std::string& name, const core::RawValue& value) {
    StartupRow row;
    row.kind = StartupKind::RegistryValue;
    row.name = name;
    // The Path column shows the data: strings as stored, DWORDs as decimal, any other type as
    // empty text.
    row.path = EntryLine{location, name, value}.DataText();
    row.enabled = true;
    row.type = kTypeRegistry;
    row.location = location;
    row.root = run.root;
    row.key_path = run.path;
    row.value = value;
    rows.push_back(std::move(row));
    return true;
  });
}

std::vector<StartupRow> StartupManager::List() {
  // Clearing here makes problems() describe this listing alone.
  problems_.clear();
  std::vector<StartupRow> rows;
  // The common folder, then the user's, each as the shell folders name it.
  // Every disabled file, whichever folder it was taken from, comes right
  // after the common folder's entries.
  std::string common, user;
  // A LocalMachine entry gives the common folder and any other root gives the user's; if a root
  // appears twice, the last entry wins.
  for (const auto& f : app::GetStartupFolders(machine_.registry))
    (f.root == core::RootKey::LocalMachine ? common : user) = f.folder;
  AddFolderRows(common, rows);
  AddDisabledFileRows(rows);
  AddFolderRows(user, rows);

  for (const RunKey& run : RunKeys()) AddRegistryRows(run, rows);
  // Details are filled only once every registry row exists, using the Path text (the value's data)
  // as the command line.
  Lookup lookup(machine_);
  for (auto& row : rows)
    if (row.kind == StartupKind::RegistryValue)
      row.details = DetailsFor(lookup, row.location, row.name, row.path);

  // The readable flag is not asked for here, but an unreadable win.ini still leaves its line in
  // problems_.
  const formats::IniFile win_ini = ReadWinIni();
  // [Load] comes before [Run]; the section stored on each row lets has_details_toggle pick out
  // [Load] rows.
  for (const char* section : {"Load", "Run"}) {
    for (const auto& entry : win_ini.Keys(section)) {
      StartupRow row;
      row.kind = StartupKind::WinIniEntry;
      row.name = entry;
      row.path = win_ini.ReadString(section, entry);
      row.enabled = true;
      row.type = kTypeWinIni;
      row.ini_section = section;
      rows.push_back(std::move(row));
    }
  }

  for (const auto& line : ReadList(kDisabledEntriesFile)) {
    auto entry = ParseEntryLine(line);
    if (!entry) continue;
    StartupRow row;
    row.name = entry->name;
    row.path = entry->DataText();
    row.enabled = false;
    // For a disabled row, location holds the whole line rather than a key location.
    row.location = line;
    row.line = line;
    row.value = entry->value;
    // The location is split at its first backslash: "WIN.INI\Load" gives root_name "WIN.INI" and
    // rest "Load". A location without a backslash leaves rest empty.
    const size_t slash = entry->location.find('\\');
    const std::string root_name = entry->location.substr(0, slash);
    const std::string rest = slash == std::string::npos ? "" : entry->location.substr(slash + 1);
    if (root_name == kWinIniLocation) {
      row.kind = StartupKind::DisabledWinIni;
      row.type = kTypeWinIni;
      row.ini_section = rest;
    } else {
      const auto root = app::NameToRootKey(root_name);
      if (!root) continue;  // no key of ours: nothing to enable it into
      row.kind = StartupKind::DisabledRegistry;
      row.type = kTypeRegistry;
      row.root = *root;
      row.key_path = rest;
      // Sharing the listing's Lookup means a program named by both an enabled and a disabled entry
      // is read once.
      row.details = DetailsFor(lookup, entry->location, row.name, row.path);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Entries from removestartup.dat come first, then every del.txt line that parses, whether disabled
// or removed; "|E" is appended again so the info shows which files are disabled.
std::vector<RestoreRow> StartupManager::RestoreList() {
  problems_.clear();
  std::vector<RestoreRow> rows;
  for (const auto& line : ReadList(kRemovedEntriesFile)) {
    auto entry = ParseEntryLine(line);
    if (!entry) continue;
    rows.push_back({false, entry->name, entry->DataText(), line});
  }
  for (const auto& line : ReadList(kFileEntriesFile)) {
    auto f = ParseFileLine(line);
    if (!f) continue;
    rows.push_back({true, f->startup_path, f->copy_path + (f->disabled ? "|E" : ""), line});
  }
  return rows;
}

}  // namespace corvane::managers
