#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "changes/change_step.h"

namespace corvane::changes {

// Why a step must never be performed, whoever built it; "" when it may. It
// deletes a whole root or hive (an empty path, or a top key under
// HKEY_LOCAL_MACHINE or HKEY_USERS: those keys are hives); deletes, recycles
// or wipes a drive's root folder or a path that is not a full one; or lacks
// what its kind needs (a value to set, a file, a service, a command).
std::string UnsafeStepReason(const ChangeStep& step);

// Why a key path written into a catalog is not well formed; "" when it is.
// Well formed: no leading, trailing or doubled backslash and no forward
// slash ("" is the root itself). Paths read from the registry may hold a
// forward slash in a key name; only fixed rows are held to this.
std::string KeyPathProblem(std::string_view path);

// Every problem of one catalog step: UnsafeStepReason and, for registry
// steps, KeyPathProblem. Empty when the step is sound.
std::vector<std::string> StepProblems(const ChangeStep& step);

// The ids that occur more than once, or are empty, each reported once.
std::vector<std::string> DuplicateIds(const std::vector<std::string>& ids);

}  // namespace corvane::changes
