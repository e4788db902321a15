#pragma once

#include <vector>

#include "core/scan_state.h"

namespace corvane::app {

// The main window's pages and tool buttons as state: which page is shown,
// which tool buttons it carries and which of them is active. Page and tool
// changes are refused while a scan runs.
class Navigation {
 public:
  static constexpr int kPageCount = 5;
  enum Page { kHome = 0, kScan = 1, kBackup = 2, kOptimize = 3, kAdvanced = 4 };

  // tool_pages[i] is the page of tool i, in the order of the tool table.
  explicit Navigation(std::vector<int> tool_pages) : tool_pages_(std::move(tool_pages)) {}

  // False (and nothing changes) while a scan runs or for an unknown page.
  bool ClickPage(int page, const core::ScanState& state);
  // False while a scan runs or when the tool is not on the current page.
  bool ClickTool(int tool, const core::ScanState& state);

  int page() const { return page_; }
  int active_tool() const { return active_tool_; }  // -1 when none
  // The tools of a page, in table order (their positions in the image lists).
  std::vector<int> ToolsOn(int page) const;
  // The tool a page opens when its button is pressed: its first one, or -1.
  int FirstToolOn(int page) const;

 private:
  std::vector<int> tool_pages_;
  int page_ = kHome;
  int active_tool_ = -1;
};

}  // namespace corvane::app
