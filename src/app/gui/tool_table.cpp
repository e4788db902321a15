#include "app/gui/tool_table.h"

#include "app/navigation.h"
#include "backup/gui/reg_backup_form.h"
#include "backup/gui/sys_restore_form.h"
#include "regclean/gui/registry_fixer_form.h"

namespace corvane::app {
namespace {

using N = Navigation;

// Factories are filled in as the tool windows are built.
constexpr ToolRow kTools[] = {
    {L"btnScan", L"Registry Cleaner", N::kScan, regclean::MakeRegistryFixerForm, false},
    {L"btnClearHistory", L"Evidence Cleaner", N::kScan, nullptr, false},
    {L"btnJunkFilesCleaner", L"Junk File Remover", N::kScan, nullptr, false},
    {L"btnUninstallManager", L"Uninstall Manager", N::kScan, nullptr, false},
    {L"btnBackup", L"Backup", N::kBackup, backup::MakeRegBackupForm, false},
    {L"btnRestorePoint", L"Restore Point", N::kBackup, backup::MakeSysRestoreForm, true},
    {L"btnStartupManager", L"Startup Manager", N::kOptimize, nullptr, false},
    {L"btnSystemOptimizer", L"System Optimizer", N::kOptimize, nullptr, false},
    {L"btnTweakMemory", L"Tweak Memory", N::kOptimize, nullptr, false},
    {L"btnBHOManager", L"BHO Manager", N::kAdvanced, nullptr, false},
    {L"btnIERestore", L"IE Restore", N::kAdvanced, nullptr, false},
    {L"btnBlockActiveX", L"Block ActiveX", N::kAdvanced, nullptr, false},
    {L"btnErrorUtilities", L"Error Utilities", N::kAdvanced, nullptr, false},
    {L"btnRegisterActiveX", L"Register ActiveX", N::kAdvanced, nullptr, false},
};

}  // namespace

std::span<const ToolRow> Tools() {
  return kTools;
}

}  // namespace corvane::app
