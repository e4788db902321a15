#pragma once

#include <string_view>

#include "regclean/checks/check.h"

// The passes of the file associations check, which share one collection and
// one ignore category. The scan entry in section_checks.h calls them in turn.
namespace corvane::regclean::associations {

// The tags that choose what repairing a record deletes.
inline constexpr std::string_view kDeleteClassesKey = "delkey";   // below the classes root
inline constexpr std::string_view kDeleteMachineKey = "delkey2";  // below the local machine
inline constexpr std::string_view kDeleteUserKey = "deluser";     // below the current user
inline constexpr std::string_view kDeleteValue = "delvalue";      // the record's value

// Pass C: the class keys of the machine's "SOFTWARE\Classes".
void ScanMachineClasses(CheckContext& ctx);

}  // namespace corvane::regclean::associations
