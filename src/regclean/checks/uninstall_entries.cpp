#include "app/shared_functions.h"
#include "regclean/checks/section_checks.h"

namespace corvane::regclean {
namespace {

constexpr char kUninstallString[] = "UninstallString";

}  // namespace

// Installed-program entries whose uninstaller is gone.
void ScanUninstallEntries(CheckContext& ctx) {
  ctx.contents.Clear();
  ctx.progress.Count(0);
  if (!ctx.root) return;
  const core::RootKey root = *ctx.root;

  std::vector<std::string> names;
  if (auto start = ctx.registry().OpenRead(root, ctx.start_path))
    names = start->SubkeyNames();
  else
    return;

  const std::string base = std::string(core::RootKeyName(root)) + "\\" + ctx.start_path + "\\";
  for (const std::string& name : names) {
    if (ctx.Stopped()) return;
    ctx.progress.Show(name);
    ctx.progress.Tick();
    auto key = ctx.registry().OpenRead(root, platform::JoinKeyPath(ctx.start_path, name));
    if (!key) continue;
    const std::string key_path = base + name;
    if (ctx.IsIgnored(key_path, kUninstallString)) continue;

    auto value = key->Read(kUninstallString);
    if (!value || (value->type != core::kRegSz && value->type != core::kRegExpandSz)) continue;
    const std::string command = app::ReplaceAll(value->AsString(), "\"", "");
    // Without a drive letter (a bare "MsiExec.exe /X{...}") there is no path to test.
    if (command.empty() || command.find(':') == std::string::npos) continue;
    if (!PassesPathScreen(ctx.paths, command)) continue;
    // The path may differ from the command's text (%SystemRoot% expanded).
    const std::string file = ExtractPathFromCommand(ctx.paths, command);
    if (!app::IsOnFixedDrive(ctx.paths.non_fixed_drives, file) || ctx.files().FileExists(file))
      continue;

    ProblemRecord* rec = ctx.Record(key_path, kUninstallString);
    if (!rec) continue;
    rec->KeyName = name;
    rec->ValueData = command;
    rec->Description = "The key is obsolete: \"" + name + "\"";
  }
}

// Removes only the uninstall command; the rest of the entry stays.
ChangeStep RepairUninstallEntries(const ProblemRecord& record) {
  return DeleteValueStep(record.KeyPath, record.ValueName, record.KeyPath);
}

}  // namespace corvane::regclean
