// corvane-cli's list of modules: every tool the command line answers, in the
// order the buttons take on their pages, and the command line's own verbs.

#include "backup/tool.h"
#include "headless/cli_commands.h"
#include "headless/shown_text.h"
#include "headless/tool_module.h"
#include "junk/tool.h"
#include "managers/tool.h"
#include "memory/tool.h"
#include "optimizer/tool.h"
#include "privacy/tool.h"
#include "regclean/tool.h"
#include "utilities/tool.h"

namespace corvane::headless {
namespace {

constexpr const ToolModule* kTools[] = {
    &regclean::kRegistryCleanerTool, &privacy::kEvidenceCleanerTool,
    &junk::kJunkFilesTool,           &managers::kUninstallManagerTool,
    &backup::kRegistryBackupTool,    &backup::kRestorePointsTool,
    &managers::kStartupManagerTool,  &optimizer::kSystemOptimizerTool,
    &memory::kMemoryOptimizerTool,   &utilities::kIePluginsTool,
    &utilities::kIeRestoreTool,      &utilities::kActiveXBlockerTool,
    &utilities::kErrorUtilitiesTool, &utilities::kRegisterActiveXTool,
};

CommandEffect Reads(const std::vector<std::string>&) {
  return CommandEffect::Reads;
}

bool CheckUpdateOperands(const CliArgs& args, std::string& error) {
  if (args.operands[0] == "check") return true;
  error = "unknown update command " + QuotedName(args.operands[0]) + " (use check)";
  return false;
}

// The command line's own verbs: the list of tools, and the update check of
// the options window, no tool's.
constexpr CliVerb kOwnVerbs[] = {
    {.name = "tools",
     .run = RunTools,
     .effect = Reads,
     .usage = "  tools [--json]                       the suite's tools and the commands of each\n",
     .help_order = 80},
    {.name = "update",
     .run = RunUpdate,
     .effect = Reads,
     .min_operands = 1,
     .max_operands = 1,
     .needs = "update needs check",
     .check = CheckUpdateOperands,
     .usage = "  update check [--json]                the installed and offered versions (never "
              "installs)\n",
     .help_order = 170},
};

}  // namespace

std::span<const ToolModule* const> ToolCatalog() {
  return kTools;
}

const ToolModule* FindTool(std::string_view key) {
  for (const ToolModule* tool : kTools)
    if (tool->key == key) return tool;
  return nullptr;
}

const ToolModule* FindToolByVerb(std::string_view verb) {
  for (const ToolModule* tool : kTools)
    for (const CliVerb& v : tool->verbs)
      if (v.name == verb) return tool;
  return nullptr;
}

const CliVerb* FindVerb(std::string_view name) {
  for (const CliVerb* verb : AllVerbs())
    if (verb->name == name) return verb;
  return nullptr;
}

std::vector<const CliVerb*> AllVerbs() {
  std::vector<const CliVerb*> verbs;
  for (const ToolModule* tool : kTools)
    for (const CliVerb& verb : tool->verbs) verbs.push_back(&verb);
  for (const CliVerb& verb : kOwnVerbs) verbs.push_back(&verb);
  return verbs;
}

std::string ToolRefusal(const ToolModule& tool, platform::PlatformFamily family) {
  if (tool.needs == ToolNeed::NtFamily && family != platform::PlatformFamily::WindowsNT)
    return std::string(tool.refusal);
  return {};
}

}  // namespace corvane::headless
