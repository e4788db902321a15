#include "app/shared_functions.h"
#include "regclean/checks/file_cache.h"
#include "regclean/checks/section_checks.h"
#include "regclean/checks/walks.h"

namespace corvane::regclean {

// Only the key's default value counts. This section has no ignore test.
void ScanSounds(CheckContext& ctx) {
  if (!ctx.root) return;
  const core::RootKey root = *ctx.root;
  const std::string start(platform::TrimKeyPath(ctx.start_path));
  auto key = ctx.registry().OpenRead(root, start);
  if (!key) return;
  platform::FileSystem& files = ScanFiles(ctx);

  ForEachValue(ctx, *key, [&](const std::string& name, const core::RawValue& value) {
    ctx.progress.Tick();
    const auto type = value.data_type();
    if (type != core::DataType::String && type != core::DataType::ExpandString) return;
    if (!name.empty()) return;
    const std::string sound = value.AsString();
    // A sound that is there is neither missing nor invalid; one on a disk
    // that is not here may well be there.
    if (sound.empty() || !app::IsOnFixedDrive(ctx.paths.non_fixed_drives, sound)) return;
    if (files.Exists(sound)) return;
    if (ctx.recently_cleaned) return;

    const std::string key_path = std::string(core::RootKeyName(root)) + "\\" + start;
    ProblemRecord* rec = ctx.RecordAlways(key_path, "default");
    rec->KeyName = "Sounds";
    rec->ValueData = sound;
    rec->Title = "The Key " + sound + " under " + key_path + " contains a bad path for the value";
    rec->Description = "Missing or Invalid Path";
  });
}

ChangeStep RepairSounds(const ProblemRecord& record) {
  return DeleteValueStep(record.KeyPath, "default", record.KeyPath);
}

}  // namespace corvane::regclean
