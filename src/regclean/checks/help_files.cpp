#include "app/shared_functions.h"
#include "regclean/checks/file_cache.h"
#include "regclean/checks/file_reference.h"
#include "regclean/checks/section_checks.h"
#include "regclean/checks/walks.h"

namespace corvane::regclean {
namespace {

// Each value of these keys names a help file; its data is the file's folder.
constexpr std::string_view kHelpKeys[] = {"SOFTWARE\\Microsoft\\Windows\\Help",
                                          "SOFTWARE\\Microsoft\\Windows\\Html Help"};

}  // namespace

void ScanHelpFiles(CheckContext& ctx) {
  if (!ctx.root) return;
  const core::RootKey root = *ctx.root;
  const PathEnv paths = ScanPathEnv(ctx);

  for (std::string_view help_key : kHelpKeys) {
    if (ctx.Stopped()) return;
    auto key = ctx.registry().OpenRead(root, help_key);
    if (!key) continue;
    const std::string key_path =
        std::string(core::RootKeyName(root)) + "\\" + std::string(help_key);
    ctx.progress.Show(key_path);
    ctx.progress.Tick();

    ForEachValue(ctx, *key, [&](const std::string& name, const core::RawValue& value) {
      const auto type = value.data_type();
      if (type != core::DataType::String && type != core::DataType::ExpandString) return;
      std::string file = value.AsString();
      if (file.empty() || file.back() != '\\') file += '\\';
      file += name;
      if (!PassesPathScreen(paths, file) || paths.files.FileExists(file)) return;

      ProblemRecord* rec = ctx.Record(key_path, name);
      if (!rec) return;
      rec->KeyName = platform::ExtractFileName(file);
      rec->ValueData = file;
      rec->Description = InvalidFileReferenceText(file);
    });
  }
}

ChangeStep RepairHelpFiles(const ProblemRecord& record) {
  std::string_view shown = record.KeyPath;
  if (shown.starts_with("HKEY_LOCAL_MACHINE")) shown.remove_prefix(18);
  // The value named by ValueName, which is the help file's own value even
  // when its name holds a folder part that KeyName leaves out.
  return DeleteValueStep(record.KeyPath, record.ValueName, std::string(shown));
}

}  // namespace corvane::regclean
