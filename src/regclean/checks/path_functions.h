#pragma once

#include "platform/path_functions.h"

namespace corvane::regclean {

// The command-path functions live in the platform layer, where the other
// tools reach them too; the checks call them by their short names.
using platform::ExpandPathVariables;
using platform::ExtractCommandPath;
using platform::ExtractPathFromCommand;
using platform::IsPlainPathText;
using platform::IsPlausibleFilePath;
using platform::PassesPathScreen;
using platform::PathEnv;
using platform::SplitClassNames;

}  // namespace corvane::regclean
