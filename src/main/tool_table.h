#pragma once

#include <span>
#include <string>

#include "app/gui/tool_window.h"
#include "headless/tool_module.h"

namespace corvane::app {

// A tool of the suite as the main window sees it: its module (declared in
// its folder) and its window factory (declared in its gui folder).
struct ToolRow {
  const headless::ToolModule* info;
  ToolFactory factory;
  std::wstring button;  // control name, e.g. "btnScan"
  std::wstring caption;
};

// Every tool, in the order the buttons take on their pages.
std::span<const ToolRow> Tools();
// Index of the registry cleaner's row (scans started from home and jobs).
inline constexpr int kRegistryCleanerTool = 0;

}  // namespace corvane::app
