#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "changes/change_step.h"
#include "platform/machine.h"

namespace corvane::utilities {

// How one row of the repair table changes the registry.
enum class BrowserRepairOp {
  SetZero,            // each named value = integer 0
  SetFourZeroBytes,   // each named value = binary 00 00 00 00
  SetText,            // each named value = text
  SetSearchPage,      // each named value = the configured search assistant page
  DeleteValue,        // each named value is deleted
  DeleteEveryValue,   // every value of the key (subkeys stay)
  DeleteEverySubkey,  // every subkey of the key (its values stay)
  // Run values that launch the hijacked start page: the value named like
  // the "start page" of Internet Explorer, else every text value holding it.
  DeleteStartPageLaunchers,
  DeleteRegistryImporters,  // Run text values that silently import a .reg file
  RecycleTempDriveFile,     // text = a path below the temporary folder's drive
};

// One row of the table; rows of a repair run in table order. Keys are
// created where a value is set, never where one is only deleted.
struct BrowserRepairStepRow {
  int repair;  // 1-13
  BrowserRepairOp op;
  core::RootKey root;
  std::string_view path;
  std::string_view names;  // value names separated by ','
  std::string_view text = {};
};

struct BrowserRepairInfo {
  int number;
  std::string_view name;  // list text
};

std::span<const BrowserRepairInfo> BrowserRepairs();
std::span<const BrowserRepairStepRow> BrowserRepairSteps();

struct BrowserRepairOptions {
  std::string search_page;  // AppConfig::ie_search_page
};

// The concrete changes of one repair on this machine as it is now, in order
// (the values to delete are looked up here). A key that exists but cannot be
// read gives a refused step naming it, so the repair reports the failure.
std::vector<changes::ChangeStep> PlanBrowserRepair(platform::Machine& machine, int number,
                                                   const BrowserRepairOptions& options);

}  // namespace corvane::utilities
