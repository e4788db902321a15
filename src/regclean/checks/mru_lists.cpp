#include "regclean/checks/section_checks.h"
#include "regclean/checks/walks.h"

namespace corvane::regclean {
namespace {

constexpr char kRunMru[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU";

ProblemRecord* RecordObsolete(CheckContext& ctx, const std::string& key_path,
                              const std::string& value) {
  ProblemRecord* rec = ctx.Record(key_path, value);
  if (rec) rec->Description = "The key is obsolete: " + value;
  return rec;
}

}  // namespace

// Every entry of the file dialogs' and the Run box's histories is reported:
// these lists only record what was used.
void ScanMruLists(CheckContext& ctx) {
  if (!ctx.root) return;
  const core::RootKey root = *ctx.root;
  const std::string base = std::string(core::RootKeyName(root)) + "\\";

  WalkSubkeys(ctx, root, ctx.start_path, [&](std::string_view name) {
    ctx.progress.Tick();
    const std::string path = platform::JoinKeyPath(ctx.start_path, name);
    auto key = ctx.registry().OpenRead(root, path);
    if (!key) return;
    const std::string key_path = base + path;
    ctx.progress.Show(key_path);
    ForEachValue(ctx, *key, [&](const std::string& value, const core::RawValue&) {
      if (ProblemRecord* rec = RecordObsolete(ctx, key_path, value)) rec->KeyName = name;
    });
  });
  if (ctx.Stopped()) return;

  auto run = ctx.registry().OpenRead(root, kRunMru);
  if (!run) return;
  const std::string key_path = base + kRunMru;
  ctx.progress.Show(key_path);
  ForEachValue(ctx, *run, [&](const std::string& value, const core::RawValue& data) {
    ctx.progress.Tick();
    if (data.type != core::kRegSz) return;
    if (ProblemRecord* rec = RecordObsolete(ctx, key_path, value)) {
      rec->KeyName = "RunMRU";
      rec->ValueData = data.AsString();
    }
  });
}

ChangeStep RepairMruLists(const ProblemRecord& record) {
  return DeleteValueStep(record.KeyPath, record.ValueName, record.KeyPath);
}

}  // namespace corvane::regclean
