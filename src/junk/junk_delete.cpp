#include "junk/junk_delete.h"

#include <algorithm>
#include <vector>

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
                    const std::function<void(size_t, std::string_view)>& done, size_t batch) {
  // The deletion goes on whether or not the setting could be written: the
  // shell then decides, as it would for the user.
  changes::PerformChange(machine, KeepDeletedFilesStep(machine.registry));
  batch = std::max<size_t>(batch, 1);
  size_t count = 0;
  std::vector<changes::ChangeStep> steps;
  while (count < paths.size() && !state.repair_cancelled()) {
    const size_t end = std::min(paths.size(), count + batch);
    progress.Current(paths[count]);
    steps.clear();
    for (size_t i = count; i < end; ++i)
      steps.push_back(
          {.kind = changes::ChangeKind::RecycleFile, .name = paths[i], .file = paths[i]});
    const auto outcomes = changes::PerformBatch(machine, steps);
    for (const changes::ChangeOutcome& outcome : outcomes) {
      done(count, outcome.result == changes::ChangeResult::Done ? kDeletedStatus : kFailStatus);
      ++count;
      progress.Tick();
    }
  }
  return count;
}

}  // namespace corvane::junk
