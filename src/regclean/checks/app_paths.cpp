#include "app/shared_functions.h"
#include "regclean/checks/section_checks.h"
#include "regclean/checks/walks.h"

namespace corvane::regclean {
namespace {

// The file an App Paths entry names: its default value, completed by the
// entry's "Path" value when the default is a bare file name.
std::string ResolveAppFile(const CheckContext& ctx, const std::string& s, const std::string& path) {
  if (s.find('\\') == std::string::npos) {
    if (!path.empty() && path.back() == '\\') return path + s;
    return path + "\\" + s;
  }
  if (s.find("%ProgramFiles%") != std::string::npos)
    return app::ReplaceAll(app::ReplaceAll(s, "\"", ""), "%ProgramFiles%",
                           ctx.paths.program_files_dir);
  if (s.find("%SystemRoot%") != std::string::npos)
    return ctx.paths.windows_dir + app::ReplaceAll(s, "%SystemRoot%\\", "");
  return app::ReplaceAll(s, "\"", "");
}

}  // namespace

void ScanAppPaths(CheckContext& ctx) {
  if (!ctx.root) return;
  const core::RootKey root = *ctx.root;
  const std::string base =
      std::string(core::RootKeyName(root)) + "\\" + std::string(ctx.start_path);

  WalkSubkeys(ctx, root, ctx.start_path, [&](std::string_view name) {
    const std::string key_path = base + "\\" + std::string(name);
    ctx.progress.Show(key_path);
    ctx.progress.Tick();

    auto key = ctx.registry().OpenRead(root, platform::JoinKeyPath(ctx.start_path, name));
    if (!key) return;
    auto def = key->Read("");
    if (!def || def->type != core::kRegSz) return;
    const std::string s = def->AsString();
    if (!PassesPathScreen(ctx.paths, s)) return;
    if (platform::ExtractFileName(s).empty() || platform::ExtractFileExt(s).empty()) return;

    const std::string path = key->ReadString("Path").value_or("");
    const std::string file = ResolveAppFile(ctx, s, path);
    // "Path" can put a bare name on a drive that is not a fixed disk here.
    if (!app::IsOnFixedDrive(ctx.paths.non_fixed_drives, file)) return;
    if (file.size() == 1 || ctx.files().FileExists(file)) return;

    ProblemRecord* rec = ctx.Record(key_path, "Path");
    if (!rec) return;
    rec->KeyName = name;
    rec->ValueData = file;
    rec->Description =
        "Application does not have executable file \"" + std::string(name) + "\" at " + file;
  });
}

ChangeStep RepairAppPaths(const ProblemRecord& record) {
  return DeleteKeyStep(record.KeyPath, record.KeyPath);
}

}  // namespace corvane::regclean
