#include "regclean/checks/section_checks.h"
#include "regclean/checks/walks.h"

namespace corvane::regclean {
namespace {

// Marks the record of a whole order subkey; the repair deletes only those.
constexpr char kWholeKey[] = "key";

ProblemRecord* RecordUnused(CheckContext& ctx, const std::string& key_path, std::string_view subkey,
                            std::string_view value) {
  ProblemRecord* rec = ctx.Record(key_path, value);
  if (!rec) return nullptr;
  rec->KeyName = subkey;
  rec->Description = "Value \"(Default)\" seems to not be used.";
  return rec;
}

}  // namespace

// The cached order of the Start Menu's Programs folder: every subkey and every
// value below it is reported. Explorer rebuilds the order when it is gone.
void ScanStartMenuItems(CheckContext& ctx) {
  if (!ctx.root) return;
  const core::RootKey root = *ctx.root;
  const std::string base = std::string(core::RootKeyName(root)) + "\\";

  WalkSubkeys(ctx, root, ctx.start_path, [&](std::string_view name) {
    ctx.progress.Tick();
    const std::string key_path = base + platform::JoinKeyPath(ctx.start_path, name);
    ctx.progress.Show(key_path);
    if (ProblemRecord* rec = RecordUnused(ctx, key_path, name, "default"))
      rec->ValueData = kWholeKey;
  });
  if (ctx.Stopped()) return;

  WalkSubkeys(ctx, root, ctx.start_path, [&](std::string_view name) {
    const std::string path = platform::JoinKeyPath(ctx.start_path, name);
    auto key = ctx.registry().OpenRead(root, path);
    if (!key) return;
    const std::string key_path = base + path;
    ForEachValue(ctx, *key, [&](const std::string& value, const core::RawValue&) {
      ctx.progress.Tick();
      RecordUnused(ctx, key_path, name, value);
    });
  });
}

// Only the subkey records delete anything; a value record's key goes with
// its subkey's record, and alone it changes nothing.
ChangeStep RepairStartMenuItems(const ProblemRecord& record) {
  if (record.ValueData == kWholeKey) return DeleteKeyStep(record.KeyPath, record.KeyPath);
  ChangeStep step;
  step.name = record.KeyPath;
  return step;
}

}  // namespace corvane::regclean
