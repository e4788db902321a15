/*
 * Joins each tool's headless module with the factory for its window and turns the pair into the
 * ToolRow the main window uses, with the module's button name and caption converted to wide
 * strings. kWindows fixes the order, and its first entry must stay the registry cleaner because
 * kRegistryCleanerTool indexes row 0. Tools builds the rows on its first call and returns a view
 * of that static vector.
 */
#include "main/tool_table.h"

#include <vector>

#include "backup/gui/reg_backup_form.h"
#include "backup/gui/sys_restore_form.h"
#include "backup/tool.h"
#include "core/wide.h"
#include "junk/gui/sys_disk_cleaner_form.h"
#include "junk/tool.h"
#include "managers/gui/installed_manage_form.h"
#include "managers/gui/startup_manager_form.h"
#include "managers/tool.h"
#include "memory/gui/memory_savior_form.h"
#include "memory/tool.h"
#include "optimizer/gui/optimize_form.h"
#include "optimizer/tool.h"
#include "privacy/gui/evidence_cleaner_form.h"
#include "privacy/tool.h"
#include "regclean/gui/registry_fixer_form.h"
#include "regclean/tool.h"
#include "utilities/gui/activex_blocker_form.h"
#include "utilities/gui/activex_register_form.h"
#include "utilities/gui/browser_repair_form.h"
#include "utilities/gui/error_fix_form.h"
#include "utilities/gui/ie_plugins_form.h"
#include "utilities/tool.h"

namespace corvane::app {
namespace {

struct ToolWindowEntry {
  const headless::ToolModule* module;
  ToolFactory factory;
};

// One line per tool: its module and its window, in the order the buttons
// take on their pages.
const ToolWindowEntry kWindows[] = {
    {&regclean::kRegistryCleanerTool, regclean::MakeRegistryFixerForm},
    {&privacy::kEvidenceCleanerTool, privacy::MakeEvidenceCleanerForm},
    {&junk::kJunkFilesTool, junk::MakeSysDiskCleanerForm},
    {&managers::kUninstallManagerTool, managers::MakeInstalledManageForm},
    {&backup::kRegistryBackupTool, backup::MakeRegBackupForm},
    {&backup::kRestorePointsTool, backup::MakeSysRestoreForm},
    {&managers::kStartupManagerTool, managers::MakeStartupManagerForm},
    {&optimizer::kSystemOptimizerTool, optimizer::MakeOptimizeForm},
    {&memory::kMemoryOptimizerTool, memory::MakeMemorySaviorForm},
    {&utilities::kIePluginsTool, utilities::MakeIePluginsForm},
    {&utilities::kIeRestoreTool, utilities::MakeBrowserRepairForm},
    {&utilities::kActiveXBlockerTool, utilities::MakeActiveXBlockerForm},
    {&utilities::kErrorUtilitiesTool, utilities::MakeErrorFixForm},
    {&utilities::kRegisterActiveXTool, utilities::MakeRegisterActiveXForm},
};

std::vector<ToolRow> BuildRows() {
  std::vector<ToolRow> rows;
  // Rows come out in kWindows order, so a row's index is its entry's position; the junk files
  // tool, for example, is row 2.
  for (const ToolWindowEntry& entry : kWindows) {
    const headless::ToolModule& tool = *entry.module;
    // The ToolRow keeps the module pointer alongside wide copies of its button name and caption.
    rows.push_back({&tool, entry.factory, core::ToWide(tool.button), core::ToWide(tool.caption)});
  }
  return rows;
}

}  // namespace

std::span<const ToolRow> Tools() {
  // A function-local static is built once, on the first call, and lives until exit, so the
  // returned span stays valid.
  static const std::vector<ToolRow> rows = BuildRows();
  return rows;
}

}  // namespace corvane::app
