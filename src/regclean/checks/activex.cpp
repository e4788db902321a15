#include "regclean/checks/section_checks.h"
#include "regclean/checks/walks.h"

namespace corvane::regclean {
namespace {

using core::RootKey;

constexpr std::string_view kClassesRootName = "HKEY_CLASSES_ROOT";
constexpr std::string_view kUnusedDefault = "Value \"(Default)\" seems to not be used.";

enum class EmptyKind { kHelpFolder, kServer };

bool IsServerKeyName(std::string_view name) {
  return name == "InprocServer" || name == "LocalServer32" || name == "InprocServer32";
}

// A help-folder or server key whose default value is an empty string names
// nothing. A key without a default value (or with one of another type) is
// left alone.
void TestEmptyDefault(CheckContext& ctx, const std::string& child, std::string_view name,
                      EmptyKind kind) {
  auto key = ctx.registry().OpenRead(RootKey::ClassesRoot, child);
  if (!key) return;
  auto def = key->Read("");
  if (!def || def->data_type() != core::DataType::String) return;
  const std::string value = def->AsString();
  if (!value.empty()) return;

  const std::string key_path = std::string(kClassesRootName) + "\\" + child;
  ProblemRecord* rec = ctx.Record(key_path, "default");
  if (!rec) return;
  if (kind == EmptyKind::kHelpFolder) {
    rec->KeyName = "HELPDIR";
    rec->ValueData = child;
    rec->Title = "The Key:" + key_path;
  } else {
    rec->KeyName = name;
    rec->ValueData = value;
  }
  rec->Description = kUnusedDefault;
}

// The empty-value walk. Before Vista the whole classes tree is walked; from
// Vista on only the top-level names are looked at. Keys named "AppID" are
// never entered.
void WalkEmptyValues(CheckContext& ctx, platform::RegKey& key, const std::string& path, bool deep) {
  key.ForEachSubkey([&](std::string_view name) {
    if (ctx.Stopped()) return false;
    if (name == "AppID") return true;
    const std::string child = platform::JoinKeyPath(path, name);
    ctx.progress.Show(child);
    ctx.progress.Tick();
    if (name == "HELPDIR")
      TestEmptyDefault(ctx, child, name, EmptyKind::kHelpFolder);
    else if (IsServerKeyName(name))
      TestEmptyDefault(ctx, child, name, EmptyKind::kServer);
    if (deep && !ctx.Stopped()) {
      if (auto sub = ctx.registry().OpenRead(RootKey::ClassesRoot, child))
        WalkEmptyValues(ctx, *sub, child, deep);
    }
    return !ctx.Stopped();
  });
}

void ScanEmptyValues(CheckContext& ctx) {
  auto root = ctx.registry().OpenRead(RootKey::ClassesRoot, "");
  if (!root) return;
  const bool deep = ctx.machine.system.Version().major < 6;
  WalkEmptyValues(ctx, *root, "", deep);
}

// Classes whose "TypeLib" names a type library that is not registered.
void ScanTypeLibraries(CheckContext& ctx) {
  // Whether "TypeLib" opens does not change during the pass.
  // Keys are opened from the "CLSID" and "TypeLib" keys rather than from
  // the classes root, which on a merged view costs more per open.
  auto typelibs = ctx.registry().OpenRead(RootKey::ClassesRoot, "TypeLib");
  const bool typelib_opens = typelibs != nullptr;
  auto classes = ctx.registry().OpenRead(RootKey::ClassesRoot, "CLSID");
  WalkSubkeys(ctx, RootKey::ClassesRoot, "CLSID", [&](std::string_view g) {
    const std::string class_path = "CLSID\\" + std::string(g);
    const std::string p = class_path + "\\TypeLib";
    ctx.progress.Show(p);
    ctx.progress.Tick();

    auto class_key = OpenBelow(ctx, RootKey::ClassesRoot, classes.get(), "CLSID", g);
    auto key = OpenBelow(ctx, RootKey::ClassesRoot, class_key.get(), class_path, "TypeLib");
    if (!key) return;
    auto def = key->Read("");
    if (!def || def->data_type() != core::DataType::String) return;
    const std::string library = def->AsString();
    if (library.empty()) return;
    if (!typelib_opens ||
        OpenBelow(ctx, RootKey::ClassesRoot, typelibs.get(), "TypeLib", library) != nullptr)
      return;

    const std::string key_path = std::string(kClassesRootName) + "\\" + p;
    ProblemRecord* rec = ctx.Record(key_path, "default");
    if (!rec) return;
    rec->KeyName = "TypeLib";
    rec->ValueData = library;
    rec->Title = "The Key:" + key_path;
    rec->Description = "\"TypeLib\" point to " + library + " identifier which is not register";
  });
}

}  // namespace

void ScanActiveX(CheckContext& ctx) {
  if (ctx.pass == 0)
    ScanEmptyValues(ctx);
  else
    ScanTypeLibraries(ctx);
}

ChangeStep RepairActiveX(const ProblemRecord& record) {
  // The row and the progress label show the key without the root name.
  std::string_view below(record.KeyPath);
  if (below.starts_with(kClassesRootName)) below.remove_prefix(kClassesRootName.size());
  return DeleteKeyStep(std::string(kClassesRootName) + std::string(below), std::string(below));
}

}  // namespace corvane::regclean
