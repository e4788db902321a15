#pragma once

#include "headless/tool_module.h"

namespace corvane::junk {

// The Junk File Remover.
extern const headless::ToolModule kJunkFilesTool;

}  // namespace corvane::junk
