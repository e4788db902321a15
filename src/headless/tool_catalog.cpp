#include "headless/tool_catalog.h"

#include "app/navigation.h"

namespace corvane::headless {
namespace {

using N = app::Navigation;

// In the order the buttons take on their pages. Verbs are filled in as each
// tool's engine is built.
constexpr ToolInfo kTools[] = {
    {.key = kRegistryCleanerKey,
     .caption = "Registry Cleaner",
     .button = "btnScan",
     .page = N::kScan,
     .verbs = {"scan", "repair", "ignore", "health"}},
    {.key = "evidence-cleaner",
     .caption = "Evidence Cleaner",
     .button = "btnClearHistory",
     .page = N::kScan,
     .verbs = {"privacy", "shred"}},
    {.key = "junk-files",
     .caption = "Junk File Remover",
     .button = "btnJunkFilesCleaner",
     .page = N::kScan,
     .verbs = {"junk"}},
    {.key = "uninstall-manager",
     .caption = "Uninstall Manager",
     .button = "btnUninstallManager",
     .page = N::kScan,
     .verbs = {"uninstall"}},
    {.key = "registry-backup",
     .caption = "Backup",
     .button = "btnBackup",
     .page = N::kBackup,
     .verbs = {"backups", "export-reg"}},
    {.key = "restore-points",
     .caption = "Restore Point",
     .button = "btnRestorePoint",
     .page = N::kBackup,
     .needs = ToolNeed::NtFamily,
     .refusal = "System Restore Point for Windows 2000 and XP!",
     .verbs = {"restore-points"}},
    {.key = "startup-manager",
     .caption = "Startup Manager",
     .button = "btnStartupManager",
     .page = N::kOptimize,
     .verbs = {"startup"}},
    {.key = "system-optimizer",
     .caption = "System Optimizer",
     .button = "btnSystemOptimizer",
     .page = N::kOptimize,
     .verbs = {"optimize"}},
    {.key = "memory-optimizer",
     .caption = "Tweak Memory",
     .button = "btnTweakMemory",
     .page = N::kOptimize,
     .verbs = {"memory"}},
    {.key = "bho-manager",
     .caption = "BHO Manager",
     .button = "btnBHOManager",
     .page = N::kAdvanced,
     .verbs = {"ie-plugins"}},
    {.key = "ie-restore",
     .caption = "IE Restore",
     .button = "btnIERestore",
     .page = N::kAdvanced,
     .verbs = {"browser-repair"}},
    {.key = "activex-blocker",
     .caption = "Block ActiveX",
     .button = "btnBlockActiveX",
     .page = N::kAdvanced,
     .verbs = {"activex"}},
    {.key = "error-utilities",
     .caption = "Error Utilities",
     .button = "btnErrorUtilities",
     .page = N::kAdvanced,
     .verbs = {"error-fix"}},
    {.key = "activex-register",
     .caption = "Register ActiveX",
     .button = "btnRegisterActiveX",
     .page = N::kAdvanced,
     .verbs = {"register-activex"}},
};

}  // namespace

std::span<const ToolInfo> ToolCatalog() {
  return kTools;
}

const ToolInfo* FindTool(std::string_view key) {
  for (const ToolInfo& tool : kTools)
    if (tool.key == key) return &tool;
  return nullptr;
}

const ToolInfo* FindToolByVerb(std::string_view verb) {
  for (const ToolInfo& tool : kTools)
    for (std::string_view v : tool.verbs)
      if (!v.empty() && v == verb) return &tool;
  return nullptr;
}

std::string ToolRefusal(const ToolInfo& tool, platform::PlatformFamily family) {
  if (tool.needs == ToolNeed::NtFamily && family != platform::PlatformFamily::WindowsNT)
    return std::string(tool.refusal);
  return {};
}

}  // namespace corvane::headless
