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
    {5, ScanFonts, RepairFonts},                         // Font Entries
    {6, ScanHelpFiles, RepairHelpFiles},                 // Help Section
    {7, ScanFileAssociations, RepairFileAssociations},   // Invalid File Associations
    {8, ScanShortcuts, RepairShortcuts},                 // Invalid Shortcuts
    {9, ScanMruLists, RepairMruLists},                   // Most Recently Used Files
    {10, ScanSharedDlls, RepairSharedDlls},              // Shared DLL's Sections
    {11, ScanSounds, RepairSounds},                      // Sounds Section
    {12, ScanStartMenuItems, RepairStartMenuItems},      // Start Menu Items
    {13, ScanStartupPrograms, RepairStartupPrograms},    // Startup Programs
    {14, ScanServices, RepairServices},                  // System Services
    {15, ScanSystemSoftware, RepairSystemSoftware},      // System Software Settings
    {16, ScanUninstallEntries, RepairUninstallEntries},  // Uninstall Entries
    {17, ScanUserSoftware, RepairUserSoftware},          // User Software Settings
};

}  // namespace

std::span<const SectionCheck> BuiltInChecks() {
  return kChecks;
}

}  // namespace corvane::regclean
