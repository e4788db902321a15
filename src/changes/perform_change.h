#pragma once

#include "changes/change_step.h"
#include "platform/machine.h"

namespace corvane::changes {

// Performs one step: the one place a tool changes the machine. Never throws
// and never stops on a failure; the outcome tells what really happened.
// A step deleting a whole root or hive, or a drive's root folder, is refused
// whatever asked for it.
ChangeOutcome PerformChange(platform::Machine& machine, const ChangeStep& step);

}  // namespace corvane::changes
