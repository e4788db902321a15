#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "changes/change_step.h"
#include "changes/reg_backup.h"
#include "core/progress.h"
#include "formats/reg_file.h"
#include "platform/machine.h"

namespace corvane::changes {

// What a step's undo needs from the registry as it is now: keys to add to
// the backup, or false with the reason when some of it cannot be read.
// CollectRemovedData (capture.h) is the usual one.
using BackupCollector =
    std::function<bool(platform::Registry& registry, const ChangeStep& step,
                       std::vector<formats::RegFileKey>& keys, std::string& reason)>;

// What happens to the run when a step's data cannot be saved first.
enum class UnsavedStep {
  StopRun,     // nothing of the run is changed; the error names the step
  RefuseStep,  // that step is refused with the reason, the others go on
};

struct BackupOptions {
  // Where the .reg backup goes; no place: the run keeps no backup (what the
  // privacy cleaner removes is gone by design).
  std::optional<BackupPlace> place;
  UnsavedStep unsaved = UnsavedStep::StopRun;
  BackupCollector collect;  // empty: CollectRemovedData
};

// The backup half of a run.
struct StepsBackup {
  bool ok = true;      // false: nothing may be changed (error says why)
  std::string file;    // the written .reg file; "" when nothing the steps touch exists
  std::string folder;  // the backup folder with a trailing backslash ("" without a place)
  std::string error;
  // Per step: why its data could not be saved ("" when it was). With
  // RefuseStep such a step is refused; with StopRun the run stops.
  std::vector<std::string> problems;
};

// A whole run: its backup and each step's outcome, in the order of the steps.
struct BackedUpRun {
  StepsBackup backup;
  std::vector<ChangeOutcome> outcomes;  // empty when the backup failed

  bool backup_ok() const { return backup.ok; }
  bool all_succeeded() const;
};

// Writes one .reg backup holding the registry as it is now under everything
// the steps will touch (capture.h tells what), so that importing it puts the
// registry back as it was before the first of them. A value touched by
// several steps is kept once, as it is before the run. A step that is
// refused already, or changes no registry data, adds nothing. The file is
// written whole under a free name of the place, or not at all.
StepsBackup BackupSteps(platform::Machine& machine, const BackupOptions& options,
                        std::span<const ChangeStep> steps);

// Called after each step with its index and outcome.
using OutcomeSink = std::function<void(size_t index, const ChangeOutcome& outcome)>;

// Performs the steps in order, each as PerformChange does; consecutive steps
// that the platform takes together (recycling, cache entries) go as one
// batch. A step whose backup problem is set (problems may be empty) is
// refused with it. progress hears the step a waited command is on.
std::vector<ChangeOutcome> PerformSteps(platform::Machine& machine,
                                        std::span<const ChangeStep> steps,
                                        std::span<const std::string> problems = {},
                                        const OutcomeSink& on_outcome = {},
                                        core::ProgressSink* progress = nullptr);

// The one way a tool changes the registry: collect what the steps touch,
// write the .reg backup under a free name, then perform the steps and report
// each outcome. Nothing is changed when the backup could not be written.
BackedUpRun PerformWithBackup(platform::Machine& machine, const BackupOptions& options,
                              std::span<const ChangeStep> steps,
                              const OutcomeSink& on_outcome = {});

// Backup options for a tool's run into "RepairBackup" under its prefix.
inline BackupOptions RepairBackupOptions(std::string_view prefix,
                                         UnsavedStep unsaved = UnsavedStep::StopRun) {
  return {.place = BackupPlace{.prefix = prefix}, .unsaved = unsaved};
}

}  // namespace corvane::changes
