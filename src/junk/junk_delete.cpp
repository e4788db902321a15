/*
 * Moves a list of files to the Recycle Bin in batches, after first making sure the Recycle Bin
 * keeps what it is given. KeepDeletedFilesStep reads NukeOnDelete and returns a SetValue step
 * unless a value other than a DWORD 1 is already there. RecycleFiles performs that step with a
 * backup and records any failure in the result. It then loops over the paths a batch at a time,
 * reporting each outcome through done, with the cancel flag checked only between batches.
 */
#include "junk/junk_delete.h"

#include <algorithm>
#include <vector>

#include "changes/backup_run.h"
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
  // A key that cannot be opened, or a value that is absent, leaves the step as SetValue.
  if (auto key = registry.OpenRead(core::RootKey::LocalMachine, kBitBucketKey)) {
    if (auto current = key->Read(kNukeOnDelete)) {
      // Only a DWORD equal to 1 is overwritten: a DWORD 0 or 2, or a value of any other type,
      // turns the step into None.
      if (current->type != core::kRegDword || current->AsDword() != 1)
        step.kind = changes::ChangeKind::None;
    }
  }
  return step;
}

RecycleRun RecycleFiles(platform::Machine& machine, std::span<const std::string> paths,
                        core::ScanState& state, core::ProgressSink& progress,
                        const std::function<void(size_t, DeleteState)>& done, size_t batch) {
  RecycleRun run;
  // The deletion goes on whether or not the setting could be written: the
  // shell then decides, as it would for the user, who is told.
  const changes::ChangeStep keep = KeepDeletedFilesStep(machine.registry);
  if (keep.kind != changes::ChangeKind::None) {
    const changes::BackedUpRun setting = changes::PerformWithBackup(
        machine, changes::RepairBackupOptions(changes::kJunkBackupPrefix), std::span(&keep, 1));
    run.setting_backup = setting.backup.file;
    // A failed backup is reported ahead of the step's own result, and outcomes.front() is read
    // only on the other branch, for the single step passed in.
    if (!setting.backup_ok())
      run.setting_error =
          "it was not changed, since its backup could not be written: " + setting.backup.error;
    else if (!setting.outcomes.front().succeeded())
      run.setting_error = setting.outcomes.front().text;
  }
  // A batch of 0 would make end equal count, and the loop would never advance.
  batch = std::max<size_t>(batch, 1);
  // count is a reference into run, so the returned count is the index of the first file not
  // reported, even after a cancel.
  size_t& count = run.count;
  std::vector<changes::ChangeStep> steps;
  while (count < paths.size() && !state.repair_cancelled()) {
    // For example, 40 paths with batch 16 run as [0,16), [16,32) and then [32,40).
    const size_t end = std::min(paths.size(), count + batch);
    progress.Current(paths[count]);
    steps.clear();
    for (size_t i = count; i < end; ++i)
      steps.push_back(
          {.kind = changes::ChangeKind::RecycleFile, .name = paths[i], .file = paths[i]});
    const auto outcomes = changes::PerformBatch(machine, steps);
    // count supplies done's index, so outcomes are taken in step order: each one advances to the
    // next path.
    for (const changes::ChangeOutcome& outcome : outcomes) {
      // Any result other than Done is reported as Failed.
      done(count, outcome.result == changes::ChangeResult::Done ? DeleteState::Deleted
                                                                : DeleteState::Failed);
      ++count;
      progress.Tick();
    }
  }
  return run;
}

}  // namespace corvane::junk
