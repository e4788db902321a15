#pragma once

#include <span>
#include <vector>

#include "changes/change_step.h"
#include "core/progress.h"
#include "platform/machine.h"

namespace corvane::changes {

// Performs one step: the one place a tool changes the machine. Never throws
// and never stops on a failure; the outcome tells what really happened.
// A step deleting a whole root or hive, or a drive's root folder, is refused
// whatever asked for it. A command waited for with a time limit hears
// progress->Current(step.name) while it runs, so a window keeps answering.
ChangeOutcome PerformChange(platform::Machine& machine, const ChangeStep& step,
                            core::ProgressSink* progress = nullptr);

// Performs the steps of a batch; each step's outcome in order, as
// PerformChange would give it. RecycleFile steps go together, in one platform
// call where the platform can take several at once, and so do
// RemoveCacheEntry steps (a cache kept in one file is written once for them
// all); a step of another kind, or a refused one, is performed alone first.
std::vector<ChangeOutcome> PerformBatch(platform::Machine& machine,
                                        std::span<const ChangeStep> steps);

}  // namespace corvane::changes
