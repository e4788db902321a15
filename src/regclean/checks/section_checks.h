#pragma once

#include "regclean/checks/check.h"

// The scan and repair entries of the section checks. A new check is one
// source file in this folder, its two declarations here and its row in
// check_table.cpp.
namespace corvane::regclean {

// Section 2, "Application Paths".
void ScanAppPaths(CheckContext& ctx);
RepairStep RepairAppPaths(const TContent& record);

}  // namespace corvane::regclean
