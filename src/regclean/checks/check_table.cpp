#include "regclean/checks/check.h"
#include "regclean/checks/section_checks.h"

namespace corvane::regclean {
namespace {

// Sections without entries report nothing until their check is built.
constexpr SectionCheck kChecks[kSectionCount] = {
    {1, nullptr, nullptr},              // ActiveX, OLE/COM Entries
    {2, ScanAppPaths, RepairAppPaths},  // Application Paths
    {3, nullptr, nullptr},              // Empty Registry Keys
    {4, nullptr, nullptr},              // File Extensions
    {5, nullptr, nullptr},              // Font Entries
    {6, nullptr, nullptr},              // Help Section
    {7, nullptr, nullptr},              // Invalid File Associations
    {8, nullptr, nullptr},              // Invalid Shortcuts
    {9, nullptr, nullptr},              // Most Recently Used Files
    {10, nullptr, nullptr},             // Shared DLL's Sections
    {11, nullptr, nullptr},             // Sounds Section
    {12, nullptr, nullptr},             // Start Menu Items
    {13, nullptr, nullptr},             // Startup Programs
    {14, nullptr, nullptr},             // System Services
    {15, nullptr, nullptr},             // System Software Settings
    {16, nullptr, nullptr},             // Uninstall Entries
    {17, nullptr, nullptr},             // User Software Settings
};

}  // namespace

std::span<const SectionCheck> BuiltInChecks() {
  return kChecks;
}

}  // namespace corvane::regclean
