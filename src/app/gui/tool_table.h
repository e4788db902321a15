#pragma once

#include <span>
#include <string>

#include "app/gui/tool_window.h"
#include "headless/tool_catalog.h"

namespace corvane::app {

// A tool of the suite as the main window sees it: its catalog row and its
// window factory. A tool whose window is not built yet has no factory: its
// button is shown disabled.
struct ToolRow {
  const headless::ToolInfo* info;
  ToolFactory factory;  // null: not available yet
  std::wstring button;  // control name, e.g. "btnScan"
  std::wstring caption;
};

// Every tool of the catalog, in its order.
std::span<const ToolRow> Tools();
// Index of the registry cleaner's row (scans started from home and jobs).
inline constexpr int kRegistryCleanerTool = 0;

}  // namespace corvane::app
