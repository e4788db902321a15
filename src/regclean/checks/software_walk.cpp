#include "regclean/checks/software_walk.h"

#include <cstring>

#include "app/shared_functions.h"
#include "regclean/checks/file_cache.h"
#include "regclean/checks/file_reference.h"
#include "regclean/checks/walks.h"

namespace corvane::regclean {
namespace {

constexpr std::string_view kInstallerKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer";

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// ExtractCommandPath keeps the character in front of the first colon as the
// drive letter; when that is no letter, nothing it returns can pass
// IsPlausibleFilePath. Most string values of a hive are no paths at all, so
// this spares the file system two questions per value without changing any
// outcome.
bool CanNameDriveFile(std::string_view s) {
  size_t i = !s.empty() && s.front() == '@' ? 1 : 0;
  char before = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') continue;
    if (c == ':') return IsAsciiLetter(before);
    before = c;
  }
  return false;
}

// Whether a string value's raw data holds a byte that could decode to a
// colon or a percent sign. Both tests of a value need a drive colon in the
// text, which only the text itself or a variable's expansion can bring; the
// many values without either are passed over undecoded.
bool MayNameDrive(const std::vector<uint8_t>& data) {
  if (data.empty()) return false;
  return std::memchr(data.data(), ':', data.size()) != nullptr ||
         std::memchr(data.data(), '%', data.size()) != nullptr;
}

// ExpandPathVariables, without its case folding work when there is no
// variable to replace (it then only strips the enclosing quotes).
void ExpandInPlace(const PathEnv& paths, std::string& s) {
  if (s.find('%') != std::string::npos) {
    s = ExpandPathVariables(paths, s);
    return;
  }
  if (!s.empty() && s.back() == '"') s.pop_back();
  if (!s.empty() && s.front() == '"') s.erase(0, 1);
}

class SoftwareScan {
 public:
  SoftwareScan(CheckContext& ctx, const SoftwareRules& rules)
      : ctx_(ctx),
        rules_(rules),
        paths_(ScanPathEnv(ctx)),
        files_(paths_.files),
        root_(*ctx.root),
        root_name_(core::RootKeyName(root_)) {}

  void Run() {
    const std::string start(platform::TrimKeyPath(ctx_.start_path));
    if (IsExcludedKey(start)) return;
    TreeWalk walk;
    walk.enter = [this](const std::string& path, std::string_view name) {
      return Enter(path, name);
    };
    walk.visit = [this](const std::string& path, platform::RegKey& key) { Visit(path, key); };
    WalkKeyTree(ctx_, root_, start, walk);
  }

 private:
  // Sets key_path_ to the full KeyPath of path and tests it on the excluded list.
  bool IsExcludedKey(std::string_view path) {
    key_path_.assign(root_name_);
    if (!path.empty()) key_path_.append("\\").append(path);
    return app::IsExcluded(ctx_.excluded, key_path_);
  }

  // An excluded key is skipped with everything below it, its own values too.
  bool Enter(const std::string& path, std::string_view name) {
    if (rules_.skip_installer_and_app_paths &&
        (name == "App Paths" || app::ContainsText(path, kInstallerKey)))
      return false;
    return !IsExcludedKey(path);
  }

  void Visit(const std::string& path, platform::RegKey& key) {
    // Nothing can be recorded right after a repair; the walk still counts.
    if (ctx_.recently_cleaned) return;
    key_path_.assign(root_name_).append("\\").append(path);
    ForEachValue(ctx_, key, [this](const std::string& name, const core::RawValue& value) {
      TestValue(name, value);
    });
  }

  void TestValue(const std::string& name, const core::RawValue& value) {
    const auto type = value.data_type();
    if (type != core::DataType::String && type != core::DataType::ExpandString) return;
    if (!MayNameDrive(value.data)) return;
    std::string s = value.AsString();
    if (app::IsExcluded(ctx_.excluded, s)) return;
    ExpandInPlace(paths_, s);

    // A folder or a file without extension, named plainly.
    if (HasDriveRoot(s) && !(rules_.skip_drive_h && HasDriveH(s)) && IsPlainPathText(s) &&
        PassesPathScreen(paths_, s)) {
      if (!files_.Exists(s)) {
        Report(name, s, s, s);
        return;
      }
    }

    // A command line or a path with an extension.
    if (!CanNameDriveFile(s)) return;
    if (rules_.skip_drive_h && HasDriveH(s)) return;
    if (!PassesPathScreen(paths_, s)) return;
    if (files_.DirectoryExists(s)) return;
    const std::string file = ExtractCommandPath(paths_, s);
    // Only a path with a drive is a file: the default value of a URL
    // protocol class ("URL:com.example.viewer") or a text such as "e:1.1.0.0"
    // is not, and deleting it would break a working registration.
    if (file.find(":\\") == std::string::npos) return;
    if (!IsPlausibleFilePath(file)) return;
    if (files_.FileExists(file) || app::IsExcluded(ctx_.excluded, file)) return;
    Report(name, "", file, file);
  }

  static bool HasDriveH(std::string_view s) { return s.find("H:\\") != std::string_view::npos; }

  void Report(const std::string& name, std::string_view key_name, const std::string& data,
              const std::string& file) {
    // The ignore test inside Record uses the name the record carries, so an
    // ignore entry written from the record suppresses it next time.
    const std::string_view value_name =
        rules_.default_as_word && name.empty() ? std::string_view("default") : name;
    ProblemRecord* rec = ctx_.Record(key_path_, value_name);
    if (!rec) return;
    if (rules_.default_as_word && name == "default") rec->AuxText = kValueNamedDefault;
    rec->KeyName = key_name;
    rec->ValueData = data;
    rec->Description = InvalidFileReferenceText(file);
  }

  CheckContext& ctx_;
  const SoftwareRules& rules_;
  const PathEnv paths_;
  platform::FileSystem& files_;
  const core::RootKey root_;
  const std::string_view root_name_;
  std::string key_path_;  // KeyPath of the key at hand, its buffer reused key after key
};

}  // namespace

void ScanSoftwareSettings(CheckContext& ctx, const SoftwareRules& rules) {
  if (!ctx.root) return;
  SoftwareScan(ctx, rules).Run();
}

}  // namespace corvane::regclean
