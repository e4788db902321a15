#pragma once

#include "headless/tool_module.h"

namespace corvane::memory {

// Tweak Memory: the memory figures and the working-set trim.
extern const headless::ToolModule kMemoryOptimizerTool;

}  // namespace corvane::memory
