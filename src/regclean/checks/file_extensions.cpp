#include <optional>

#include "regclean/checks/name_set.h"
#include "regclean/checks/section_checks.h"
#include "regclean/checks/walks.h"

namespace corvane::regclean {
namespace {

using core::RootKey;

constexpr std::string_view kClassesRootName = "HKEY_CLASSES_ROOT";
constexpr std::string_view kCurrentUserName = "HKEY_CURRENT_USER";

bool IsStringType(const core::RawValue& value) {
  const auto type = value.data_type();
  return type == core::DataType::String || type == core::DataType::ExpandString;
}

// Extension keys of the classes root whose default value is there but empty.
void ScanEmptyExtensions(CheckContext& ctx) {
  for (const std::string& ext : ctx.ClassLists().extensions) {
    if (ctx.Stopped()) return;
    ctx.progress.Show(ext);
    ctx.progress.Tick();

    auto key = ctx.registry().OpenRead(RootKey::ClassesRoot, ext);
    if (!key) continue;
    auto def = key->Read("");
    if (!def || !IsStringType(*def) || !def->AsString().empty()) continue;

    ProblemRecord* rec = ctx.Record(std::string(kClassesRootName) + "\\" + ext, "default");
    if (!rec) continue;
    rec->KeyName = ext;
    rec->Description = "The key is obsolete: \"" + ext + "\"";
  }
}

// The programs the system knows by name: the classes root's "Applications"
// and the machine's App Paths, read once when the first list is found.
struct KnownPrograms {
  NameSet applications;
  NameSet app_paths;
  bool Contains(std::string_view program) const {
    return applications.Contains(program) || app_paths.Contains(program);
  }
};

// Per-user "Open With" lists naming programs the system does not know.
void ScanOpenWithLists(CheckContext& ctx) {
  if (!ctx.root) return;
  const RootKey root = *ctx.root;
  std::optional<KnownPrograms> known;
  TreeWalk walk;
  walk.visit = [&](const std::string& path, platform::RegKey& key) {
    if (path.find("OpenWithList") == std::string::npos) return;
    if (!known) {
      known = KnownPrograms{
          NameSet::OfSubkeys(ctx.registry(), RootKey::ClassesRoot, "Applications"),
          NameSet::OfSubkeys(ctx.registry(), RootKey::LocalMachine,
                             "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths")};
    }
    const std::string key_path = std::string(core::RootKeyName(root)) + "\\" + path;
    ForEachValue(ctx, key, [&](const std::string& name, const core::RawValue& value) {
      if (name == "MRUList" || value.data_type() != core::DataType::String) return;
      const std::string program = value.AsString();
      if (known->Contains(program)) return;
      ProblemRecord* rec = ctx.Record(key_path, path);
      if (!rec) return;
      rec->KeyName = name;
      rec->ValueData = program;
      rec->Description = "The key is obsolete: \"" + program + "\"";
    });
  };
  WalkKeyTree(ctx, root, ctx.start_path, walk);
}

}  // namespace

void ScanFileExtensions(CheckContext& ctx) {
  if (ctx.pass == 0)
    ScanEmptyExtensions(ctx);
  else
    ScanOpenWithLists(ctx);
}

ChangeStep RepairFileExtensions(const ProblemRecord& record) {
  if (record.KeyPath.starts_with(std::string(kCurrentUserName) + "\\")) {
    // One entry of an "Open With" list; KeyName is the value's own name, so a
    // value that happens to be called "default" is not mistaken for the
    // key's default value.
    ChangeStep step = DeleteValueStep(record.KeyPath, "", record.KeyPath);
    step.value_name = record.KeyName;
    return step;
  }
  std::string_view below(record.KeyPath);
  if (below.starts_with(kClassesRootName)) below.remove_prefix(kClassesRootName.size());
  return DeleteKeyStep(std::string(kClassesRootName) + std::string(below), record.KeyPath);
}

}  // namespace corvane::regclean
