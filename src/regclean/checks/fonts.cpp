#include "app/shared_functions.h"
#include "regclean/checks/file_cache.h"
#include "regclean/checks/file_reference.h"
#include "regclean/checks/section_checks.h"
#include "regclean/checks/walks.h"

namespace corvane::regclean {

void ScanFonts(CheckContext& ctx) {
  ctx.contents.Clear();
  if (!ctx.root) return;
  const core::RootKey root = *ctx.root;
  const std::string start(platform::TrimKeyPath(ctx.start_path));
  auto key = ctx.registry().OpenRead(root, start);
  if (!key) return;
  const PathEnv paths = ScanPathEnv(ctx);
  std::string fonts_dir = paths.windows_dir;
  if (!fonts_dir.empty() && fonts_dir.back() == '\\') fonts_dir.pop_back();
  fonts_dir += "\\Fonts\\";
  const std::string key_path = std::string(core::RootKeyName(root)) + "\\" + start;

  ForEachValue(ctx, *key, [&](const std::string& name, const core::RawValue& value) {
    ctx.progress.Show(start + name);
    ctx.progress.Tick();
    const auto type = value.data_type();
    if (type != core::DataType::String && type != core::DataType::ExpandString) return;
    const std::string data = value.AsString();
    // A bare file name lives in the Fonts folder; a font installed elsewhere
    // is registered with its full path, which is taken as it stands.
    const std::string file = HasDriveRoot(data) ? data : fonts_dir + data;
    if (!HasDriveRoot(file) || !PassesPathScreen(paths, file)) return;
    if (paths.files.FileExists(file)) return;

    ProblemRecord* rec = ctx.Record(key_path, name);
    if (!rec) return;
    rec->KeyName = "Fonts";
    rec->ValueData = data;
    rec->Title = "The Key:" + key_path;
    rec->Description = InvalidFileReferenceText(data);
  });
}

ChangeStep RepairFonts(const ProblemRecord& record) {
  return DeleteValueStep(record.KeyPath, record.ValueName, record.KeyPath);
}

}  // namespace corvane::regclean
