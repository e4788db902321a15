#include "app/shared_functions.h"
#include "core/scan_state.h"

namespace corvane::app {

std::string GetWindowsDir(platform::SystemInfo& sys) {
  // The folder as the system reports it. Guessing "WINDOWS" or "WINNT" from
  // the system folder's spelling gave "WINNT" on every system whose folder is
  // written "Windows".
  return platform::IncludeTrailingBackslash(sys.WindowsDirectory());
}

std::string GetDefaultProgramFilesDir(platform::SystemInfo& sys) {
  return sys.WindowsDirectory().substr(0, 3) + "Program Files";
}

std::vector<TFolderData> GetStartupFolders(platform::Registry& reg) {
  static constexpr const char* kShellFolders =
      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  static constexpr struct {
    RootKey root;
    const char* value_name;
  } kFolders[] = {{RootKey::LocalMachine, "Common Startup"}, {RootKey::CurrentUser, "Startup"}};

  std::vector<TFolderData> folders;
  for (const auto& f : kFolders) {
    auto key = reg.OpenRead(f.root, kShellFolders);
    if (!key) continue;
    folders.push_back(
        {f.root, kShellFolders, f.value_name, key->ReadString(f.value_name).value_or("")});
  }
  return folders;
}

namespace {

// Only these exact attribute words are entered; a directory with any other
// bit set (archive, reparse point, not indexed ...) is passed over.
bool IsEnterable(const platform::DirEntry& e) {
  switch (e.attributes) {
    case 2:
    case 4:
    case 16:
    case 19:
    case 22:
    case 32:
    case 128:
    case 256:
      return e.is_directory() && e.name != "." && e.name != "..";
    default:
      return false;
  }
}

// Returns true when the search is over (hit or stop request).
bool SearchFolder(platform::FileSystem& fs, const std::string& folder, std::string_view name,
                  const core::ScanState* state, std::string& result) {
  bool done = false;
  fs.ForEachEntryBrief(folder, [&](const platform::DirEntry& e) {
    if (state && state->stop_requested()) {
      done = true;
      return false;
    }
    if (e.name == name) {
      result = platform::JoinPath(folder, e.name);
      done = true;
      return false;
    }
    if (IsEnterable(e) &&
        SearchFolder(fs, platform::JoinPath(folder, e.name), name, state, result)) {
      done = true;
      return false;
    }
    return true;
  });
  return done;
}

}  // namespace

std::string FindFileInTree(platform::FileSystem& fs, std::string_view folder, std::string_view name,
                           const core::ScanState* state) {
  std::string result;
  SearchFolder(fs, std::string(folder), name, state, result);
  return result;
}

}  // namespace corvane::app
