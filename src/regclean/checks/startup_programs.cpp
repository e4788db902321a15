#include "app/shared_functions.h"
#include "regclean/checks/section_checks.h"
#include "regclean/checks/walks.h"

namespace corvane::regclean {
namespace {

constexpr char kExplorer[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";

std::string ReadFolder(platform::Registry& reg, const std::string& key, const char* value) {
  return app::ReadRegistryString(reg, "HKEY_CURRENT_USER\\" + std::string(kExplorer) + key, value);
}

// The order key of the Programs menu: "Programs" below the first subkey
// whose name holds "Start Menu" ("Start Menu", "Start Menu2"), else the
// start key itself.
std::string WorkingKey(CheckContext& ctx, core::RootKey root) {
  std::string start_menu;
  WalkSubkeys(ctx, root, ctx.start_path, [&](std::string_view name) {
    if (start_menu.empty() && name.find("Start Menu") != std::string_view::npos) start_menu = name;
  });
  if (start_menu.empty()) return ctx.start_path;
  return platform::JoinKeyPath(platform::JoinKeyPath(ctx.start_path, start_menu), "Programs");
}

}  // namespace

// Menu-order entries of the Programs menu whose folder exists neither in the
// common nor in the user's own Programs folder.
void ScanStartupPrograms(CheckContext& ctx) {
  if (!ctx.root) return;
  const core::RootKey root = *ctx.root;
  const std::string working = WorkingKey(ctx, root);
  auto key = ctx.registry().OpenRead(root, working);
  if (!key) return;
  const std::vector<std::string> names = key->SubkeyNames();
  key.reset();

  // The common Programs folder, derived from the user's own setting.
  const std::string all_users =
      ctx.machine.system.SystemDirectory().substr(0, 3) + "Documents and Settings\\All Users";
  const std::string common =
      app::ReplaceAll(ReadFolder(ctx.registry(), "User Shell Folders", "Programs"), "%USERPROFILE%",
                      all_users) +
      "\\";
  const std::string own = ReadFolder(ctx.registry(), "Shell Folders", "Programs") + "\\";
  const bool screened = PassesPathScreen(ctx.paths, common) && PassesPathScreen(ctx.paths, own);

  const std::string base = std::string(core::RootKeyName(root)) + "\\" + working + "\\";
  for (const std::string& name : names) {
    if (ctx.Stopped()) return;
    ctx.progress.Tick();
    const std::string key_path = base + name;
    ctx.progress.Show(key_path);
    if (!screened) continue;
    if (ctx.files().DirectoryExists(common + name) || ctx.files().DirectoryExists(own + name))
      continue;
    ProblemRecord* rec = ctx.Record(key_path, name);
    if (!rec) continue;
    rec->KeyName = name;
    rec->Title = "The Key : " + key_path;
    rec->Description = "The key is obsolete: \"" + name + "\"";
  }
}

ChangeStep RepairStartupPrograms(const ProblemRecord& record) {
  return DeleteKeyStep(record.KeyPath, record.KeyPath);
}

}  // namespace corvane::regclean
