#pragma once

#include "headless/tool_module.h"

namespace corvane::optimizer {

// The System Optimizer: its models, a model's plan and run, its backups.
extern const headless::ToolModule kSystemOptimizerTool;

}  // namespace corvane::optimizer
