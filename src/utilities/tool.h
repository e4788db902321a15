#pragma once

#include "headless/tool_module.h"

namespace corvane::utilities {

// The browser and system utilities of the Advanced page.
extern const headless::ToolModule kIePluginsTool;
extern const headless::ToolModule kIeRestoreTool;
extern const headless::ToolModule kActiveXBlockerTool;
extern const headless::ToolModule kErrorUtilitiesTool;
extern const headless::ToolModule kRegisterActiveXTool;

}  // namespace corvane::utilities
