#include "junk/junk_delete.h"

#include "changes/perform_change.h"
#include "core/reg_value.h"

namespace corvane::junk {

changes::ChangeStep KeepDeletedFilesStep(platform::Registry& registry) {
  changes::ChangeStep step{.kind = changes::ChangeKind::SetValue,
                           .name = "Recycle Bin keeps deleted files",
                           .root = core::RootKey::LocalMachine,
                           .path = std::string(kBitBucketKey),
                           .value_name = std::string(kNukeOnDelete),
                           .value = core::RawValue::Dword(0),
                           .create_key = true};
  if (auto key = registry.OpenRead(core::RootKey::LocalMachine, kBitBucketKey)) {
    if (auto current = key->Read(kNukeOnDelete)) {
      if (current->type != core::kRegDword || current->AsDword() != 1)
        step.kind = changes::ChangeKind::None;
    }
  }
  return step;
}

size_t RecycleFiles(platform::Machine& machine, std::span<const std::string> paths,
                    core::ScanState& state, core::ProgressSink& progress,
                    const std::function<void(size_t, std::string_view)>& done) {
  // The deletion goes on whether or not the setting could be written: the
  // shell then decides, as it would for the user.
  changes::PerformChange(machine, KeepDeletedFilesStep(machine.registry));
  size_t count = 0;
  for (const std::string& path : paths) {
    if (state.repair_cancelled()) break;
    progress.Current(path);
    const changes::ChangeOutcome outcome = changes::PerformChange(
        machine, {.kind = changes::ChangeKind::RecycleFile, .name = path, .file = path});
    done(count, outcome.result == changes::ChangeResult::Done ? kDeletedStatus : kFailStatus);
    ++count;
    progress.Tick();
  }
  return count;
}

}  // namespace corvane::junk
