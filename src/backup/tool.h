#pragma once

#include "headless/tool_module.h"

namespace corvane::backup {

// The registry backups (repair and full) and Windows System Restore points.
extern const headless::ToolModule kRegistryBackupTool;
extern const headless::ToolModule kRestorePointsTool;

}  // namespace corvane::backup
