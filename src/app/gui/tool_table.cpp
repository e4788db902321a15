#include "app/gui/tool_table.h"

#include <vector>

#include "backup/gui/reg_backup_form.h"
#include "backup/gui/sys_restore_form.h"
#include "core/wide.h"
#include "junk/gui/sys_disk_cleaner_form.h"
#include "managers/gui/installed_manage_form.h"
#include "managers/gui/memory_savior_form.h"
#include "managers/gui/startup_manager_form.h"
#include "optimizer/gui/optimize_form.h"
#include "privacy/gui/evidence_cleaner_form.h"
#include "regclean/gui/registry_fixer_form.h"
#include "utilities/gui/activex_blocker_form.h"
#include "utilities/gui/activex_register_form.h"
#include "utilities/gui/browser_repair_form.h"
#include "utilities/gui/error_fix_form.h"
#include "utilities/gui/ie_plugins_form.h"

namespace corvane::app {
namespace {

struct ToolWindowEntry {
  std::string_view key;
  ToolFactory factory;
};

// The windows built so far, by catalog key.
constexpr ToolWindowEntry kWindows[] = {
    {headless::kRegistryCleanerKey, regclean::MakeRegistryFixerForm},
    {"registry-backup", backup::MakeRegBackupForm},
    {"restore-points", backup::MakeSysRestoreForm},
    {"junk-files", junk::MakeSysDiskCleanerForm},
    {"startup-manager", managers::MakeStartupManagerForm},
    {"uninstall-manager", managers::MakeInstalledManageForm},
    {"memory-optimizer", managers::MakeMemorySaviorForm},
    {"ie-restore", utilities::MakeBrowserRepairForm},
    {"error-utilities", utilities::MakeErrorFixForm},
    {"bho-manager", utilities::MakeFormIePlugins},
    {"activex-blocker", utilities::MakeFormMalignant},
    {"activex-register", utilities::MakeFormRegDll},
    {"system-optimizer", optimizer::MakeOptimizeForm},
    {"evidence-cleaner", privacy::MakeEvidenceCleanerForm},
};

ToolFactory WindowOf(std::string_view key) {
  for (const auto& entry : kWindows)
    if (entry.key == key) return entry.factory;
  return nullptr;
}

std::vector<ToolRow> BuildRows() {
  std::vector<ToolRow> rows;
  for (const headless::ToolInfo& info : headless::ToolCatalog()) {
    rows.push_back(
        {&info, WindowOf(info.key), core::ToWide(info.button), core::ToWide(info.caption)});
  }
  return rows;
}

}  // namespace

std::span<const ToolRow> Tools() {
  static const std::vector<ToolRow> rows = BuildRows();
  return rows;
}

}  // namespace corvane::app
