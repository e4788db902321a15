#pragma once

#include "headless/tool_module.h"

namespace corvane::managers {

// The Uninstall Manager and the Startup Manager.
extern const headless::ToolModule kUninstallManagerTool;
extern const headless::ToolModule kStartupManagerTool;

}  // namespace corvane::managers
