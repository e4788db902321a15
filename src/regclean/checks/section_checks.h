#pragma once

#include "regclean/checks/check.h"

// The scan and repair entries of the section checks. A new check is one
// source file in this folder, its two declarations here and its row in
// check_table.cpp.
namespace corvane::regclean {

// Section 1, "ActiveX, OLE/COM Entries": the empty-value walk (first call),
// then the type-library pass (second call).
void ScanActiveX(CheckContext& ctx);
ChangeStep RepairActiveX(const ProblemRecord& record);

// Section 2, "Application Paths".
void ScanAppPaths(CheckContext& ctx);
ChangeStep RepairAppPaths(const ProblemRecord& record);

// Section 3, "Empty Registry Keys".
void ScanEmptyKeys(CheckContext& ctx);
ChangeStep RepairEmptyKeys(const ProblemRecord& record);

// Section 4, "File Extensions": empty extension keys (first call), then the
// per-user "Open With" lists (second call).
void ScanFileExtensions(CheckContext& ctx);
ChangeStep RepairFileExtensions(const ProblemRecord& record);

// Section 5, "Font Entries".
void ScanFonts(CheckContext& ctx);
ChangeStep RepairFonts(const ProblemRecord& record);

// Section 6, "Help Section".
void ScanHelpFiles(CheckContext& ctx);
ChangeStep RepairHelpFiles(const ProblemRecord& record);

// Section 7, "Invalid File Associations": passes A to D, one per call. The
// only section whose records carry a RepairAction tag.
void ScanFileAssociations(CheckContext& ctx);
ChangeStep RepairFileAssociations(const ProblemRecord& record);

// Section 8, "Invalid Shortcuts": walks the fixed drives, not the registry.
void ScanShortcuts(CheckContext& ctx);
ChangeStep RepairShortcuts(const ProblemRecord& record);

// Section 9, "Most Recently Used Files".
void ScanMruLists(CheckContext& ctx);
ChangeStep RepairMruLists(const ProblemRecord& record);

// Section 10, "Shared DLL's Sections".
void ScanSharedDlls(CheckContext& ctx);
ChangeStep RepairSharedDlls(const ProblemRecord& record);

// Section 11, "Sounds Section".
void ScanSounds(CheckContext& ctx);
ChangeStep RepairSounds(const ProblemRecord& record);

// Section 12, "Start Menu Items".
void ScanStartMenuItems(CheckContext& ctx);
ChangeStep RepairStartMenuItems(const ProblemRecord& record);

// Section 13, "Startup Programs".
void ScanStartupPrograms(CheckContext& ctx);
ChangeStep RepairStartupPrograms(const ProblemRecord& record);

// Section 14, "System Services".
void ScanServices(CheckContext& ctx);
ChangeStep RepairServices(const ProblemRecord& record);

// Section 15, "System Software Settings".
void ScanSystemSoftware(CheckContext& ctx);
ChangeStep RepairSystemSoftware(const ProblemRecord& record);

// Section 16, "Uninstall Entries".
void ScanUninstallEntries(CheckContext& ctx);
ChangeStep RepairUninstallEntries(const ProblemRecord& record);

// Section 17, "User Software Settings".
void ScanUserSoftware(CheckContext& ctx);
ChangeStep RepairUserSoftware(const ProblemRecord& record);

}  // namespace corvane::regclean
