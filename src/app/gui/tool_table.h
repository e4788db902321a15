#pragma once

#include <span>

#include "app/gui/tool_window.h"

namespace corvane::app {

// One row per tool button of the main window, in the order the buttons take
// on their page. A tool whose window is not built yet has no factory: its
// button is shown disabled. Enabling a tool is filling in its factory.
struct ToolRow {
  const wchar_t* button;   // control name, e.g. "btnScan"
  const wchar_t* caption;  // drawn on the button picture
  int page;                // Navigation page
  ToolFactory factory;     // null: not available yet
  bool needs_nt;           // refused with a warning on the Windows 95/98/Me family
};

std::span<const ToolRow> Tools();
// Index of the registry cleaner's row (scans started from home and jobs).
inline constexpr int kRegistryCleanerTool = 0;

}  // namespace corvane::app
