#pragma once

#include "headless/tool_module.h"

namespace corvane::regclean {

// The Registry Cleaner: scan, repair, the ignore list and the health figure.
extern const headless::ToolModule kRegistryCleanerTool;

}  // namespace corvane::regclean
