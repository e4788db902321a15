#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/system_info.h"

namespace corvane::headless {

// What a tool needs of the machine before it may run.
enum class ToolNeed { Nothing, NtFamily };

// One row per tool of the suite, read by the main window (its page, button
// and caption), the tool strip and corvane-cli (the verbs it answers). A tool
// with no verbs and no window is not built yet: its button stays disabled.
struct ToolInfo {
  std::string_view key;      // stable id, also the window table's key
  std::string_view caption;  // drawn on the tool button
  std::string_view button;   // control name of the tool button
  int page = 0;              // app::Navigation page
  ToolNeed needs = ToolNeed::Nothing;
  std::string_view refusal;                 // shown when the machine does not meet `needs`
  std::array<std::string_view, 4> verbs{};  // corvane-cli commands of this tool
};

std::span<const ToolInfo> ToolCatalog();

// The row of a key or of a CLI verb; nullptr when none has it.
const ToolInfo* FindTool(std::string_view key);
const ToolInfo* FindToolByVerb(std::string_view verb);

// "" when the machine meets the tool's needs, else the tool's refusal text.
std::string ToolRefusal(const ToolInfo& tool, platform::PlatformFamily family);

inline constexpr std::string_view kRegistryCleanerKey = "registry-cleaner";

}  // namespace corvane::headless
