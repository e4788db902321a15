#include "app/navigation.h"

namespace corvane::app {

bool Navigation::ClickPage(int page, const core::ScanState& state) {
  if (state.value == core::kScanning || page < 0 || page >= kPageCount) return false;
  page_ = page;
  active_tool_ = FirstToolOn(page);
  return true;
}

bool Navigation::ClickTool(int tool, const core::ScanState& state) {
  if (state.value == core::kScanning) return false;
  if (tool < 0 || tool >= static_cast<int>(tool_pages_.size()) || tool_pages_[tool] != page_) {
    return false;
  }
  active_tool_ = tool;
  return true;
}

std::vector<int> Navigation::ToolsOn(int page) const {
  std::vector<int> tools;
  for (int i = 0; i < static_cast<int>(tool_pages_.size()); ++i) {
    if (tool_pages_[i] == page) tools.push_back(i);
  }
  return tools;
}

int Navigation::FirstToolOn(int page) const {
  auto tools = ToolsOn(page);
  return tools.empty() ? -1 : tools.front();
}

}  // namespace corvane::app
