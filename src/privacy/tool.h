#pragma once

#include "headless/tool_module.h"

namespace corvane::privacy {

// The Evidence Cleaner, with the shredder of its Advanced page.
extern const headless::ToolModule kEvidenceCleanerTool;

}  // namespace corvane::privacy
