#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program_files.h"
#include "regclean/checks/section_fixture.h"
#include "regclean/repair_pipeline.h"
#include "regclean/scan_driver.h"
#include "regclean/test_machine.h"

namespace corvane::regclean::test {

// One section scanned alone through the driver with the shipped checks, and
// its problems repaired through the pipeline.
class ScanRepairFixture : public SectionFixture {
 protected:
  std::vector<TContent> Scan(int section, core::ProgressSink* sink = nullptr) {
    driver.SetAllSelected(false);
    driver.SetSelected(section, true);
    core::NullProgress null;
    driver.ScanNow(sink ? *sink : null);
    std::vector<TContent> found;
    for (const auto& item : driver.contents().Section(section)) found.push_back(item.Content);
    return found;
  }

  // Repairs the checked problems of the last scan with a repair backup;
  // returns the outcome rows as "Name -> Status".
  std::vector<std::string> Repair() {
    RepairPipeline pipeline(tm.machine(), state, driver.contents(), driver.outcomes());
    backup = pipeline.Backup(true);
    core::NullProgress null;
    pipeline.Repair(null);
    std::vector<std::string> rows;
    for (const auto& row : driver.outcomes())
      rows.push_back(row.Content.Name + " -> " + row.Content.Status);
    return rows;
  }

  RepairBackupResult backup;
};

}  // namespace corvane::regclean::test
