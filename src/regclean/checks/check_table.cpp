#include "regclean/checks/check.h"
#include "regclean/checks/section_checks.h"

namespace corvane::regclean {
namespace {

// Sections without entries report nothing until their check is built.
constexpr SectionCheck kChecks[kSectionCount] = {
    {1, ScanActiveX, RepairActiveX},                     // ActiveX, OLE/COM Entries
    {2, ScanAppPaths, RepairAppPaths},                   // Application Paths
    {3, ScanEmptyKeys, RepairEmptyKeys},                 // Empty Registry Keys
    {4, ScanFileExtensions, RepairFileExtensions},       // File Extensions
    {5, nullptr, nullptr},                               // Font Entries
    {6, nullptr, nullptr},                               // Help Section
    {7, ScanFileAssociations, RepairFileAssociations},   // Invalid File Associations
    {8, ScanShortcuts, RepairShortcuts},                 // Invalid Shortcuts
    {9, ScanMruLists, RepairMruLists},                   // Most Recently Used Files
    {10, nullptr, nullptr},                              // Shared DLL's Sections
    {11, nullptr, nullptr},                              // Sounds Section
    {12, ScanStartMenuItems, RepairStartMenuItems},      // Start Menu Items
    {13, ScanStartupPrograms, RepairStartupPrograms},    // Startup Programs
    {14, ScanServices, RepairServices},                  // System Services
    {15, nullptr, nullptr},                              // System Software Settings
    {16, ScanUninstallEntries, RepairUninstallEntries},  // Uninstall Entries
    {17, nullptr, nullptr},                              // User Software Settings
};

}  // namespace

std::span<const SectionCheck> BuiltInChecks() {
  return kChecks;
}

}  // namespace corvane::regclean
