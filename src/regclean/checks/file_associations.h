#pragma once

#include <string_view>

#include "regclean/checks/check.h"

// The passes of the file associations check, which share one collection and
// one ignore category. The scan entry in section_checks.h calls them in turn.
namespace corvane::regclean::associations {

// The tags that choose what repairing a record deletes.
inline constexpr app::RepairKind kDeleteClassesKey = app::RepairKind::DeleteClassesKey;
inline constexpr app::RepairKind kDeleteMachineKey = app::RepairKind::DeleteMachineKey;
inline constexpr app::RepairKind kDeleteUserKey = app::RepairKind::DeleteUserKey;
inline constexpr app::RepairKind kDeleteValue = app::RepairKind::DeleteValue;

// Pass C: the class keys of the machine's "SOFTWARE\Classes".
void ScanMachineClasses(CheckContext& ctx);

}  // namespace corvane::regclean::associations
