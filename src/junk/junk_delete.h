#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "changes/change_step.h"
#include "core/progress.h"
#include "core/scan_state.h"
#include "platform/machine.h"

namespace corvane::junk {

inline constexpr std::string_view kDeletedStatus = "Deleted";
inline constexpr std::string_view kFailStatus = "Fail";

// What became of a file offered for deletion.
enum class DeleteState { NotDeleted, Deleted, Failed };
// Its Status column text: "", "Deleted" or "Fail".
inline std::string_view DeleteStateText(DeleteState state) {
  return state == DeleteState::Deleted  ? kDeletedStatus
         : state == DeleteState::Failed ? kFailStatus
                                        : std::string_view();
}

inline constexpr std::string_view kBitBucketKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket";
inline constexpr std::string_view kNukeOnDelete = "NukeOnDelete";

// The step that makes the Recycle Bin keep deleted files: NukeOnDelete of
// HKLM\...\Explorer\BitBucket becomes 0 when it is missing or 1 (any other
// value is left as the user set it; the step is then ChangeKind::None).
changes::ChangeStep KeepDeletedFilesStep(platform::Registry& registry);

// How many files go to the shell in one call: thousands of files must not
// take a shell call each, and a Cancel still takes effect within a moment.
inline constexpr size_t kRecycleBatch = 16;

// Moves each path to the Recycle Bin, in order, batch paths at a time, and
// reports Deleted or Failed for each through done(index, state) as it goes.
// Before each batch its first path goes to progress.Current; a Cancel
// (ScanState 4) stops before the next batch, and the files not reached get no
// report. The Recycle Bin is first told to keep what it gets
// (KeepDeletedFilesStep), that setting backed up to "RepairBackup" first.
struct RecycleRun {
  size_t count = 0;            // files reached
  std::string setting_backup;  // the .reg file that puts the setting back; "" when unchanged
  std::string setting_error;   // why the Recycle Bin could not be told to keep the files
};
RecycleRun RecycleFiles(platform::Machine& machine, std::span<const std::string> paths,
                        core::ScanState& state, core::ProgressSink& progress,
                        const std::function<void(size_t index, DeleteState state)>& done,
                        size_t batch = kRecycleBatch);

}  // namespace corvane::junk
