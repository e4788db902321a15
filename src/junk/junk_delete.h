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

inline constexpr std::string_view kBitBucketKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket";
inline constexpr std::string_view kNukeOnDelete = "NukeOnDelete";

// The step that makes the Recycle Bin keep deleted files: NukeOnDelete of
// HKLM\...\Explorer\BitBucket becomes 0 when it is missing or 1 (any other
// value is left as the user set it; the step is then ChangeKind::None).
changes::ChangeStep KeepDeletedFilesStep(platform::Registry& registry);

// Moves each path to the Recycle Bin, in order, and reports "Deleted" or
// "Fail" for it through done(index, status) as it goes. Before each file the
// path goes to progress.Current; a Cancel (ScanState 4) stops before the next
// file, and the files not reached get no report. Returns how many were done.
// The Recycle Bin is first told to keep what it gets (KeepDeletedFilesStep).
size_t RecycleFiles(platform::Machine& machine, std::span<const std::string> paths,
                    core::ScanState& state, core::ProgressSink& progress,
                    const std::function<void(size_t index, std::string_view status)>& done);

}  // namespace corvane::junk
