#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/program_files.h"
#include "core/progress.h"
#include "regclean/checks/section_checks.h"
#include "regclean/checks/section_fixture.h"
#include "regclean/repair_pipeline.h"
#include "regclean/scan_driver.h"
#include "regclean/test_machine.h"

namespace corvane::regclean::test {

// Runs single sections of the real scan driver on a small machine, and the
// repair pipeline over what they found.
class ValueCheckTest : public SectionFixture {
 protected:
  // Scans the given sections only, with the excluded list as it stands.
  void Scan(std::initializer_list<int> sections, core::ProgressSink* sink = nullptr) {
    driver_ = std::make_unique<ScanDriver>(tm.machine(), state, excluded);
    driver_->set_save_selection(false);
    driver_->SetAllSelected(false);
    for (int n : sections) driver_->SetSelected(n, true);
    core::NullProgress null;
    driver_->ScanNow(sink ? *sink : null);
  }
  const TRegistryContents& Section(int number) { return driver_->contents().Section(number); }

  // The section's records by ValueName (each name expected once).
  std::map<std::string, TContent> ByValueName(int number) {
    std::map<std::string, TContent> out;
    for (const auto& item : Section(number)) {
      EXPECT_FALSE(out.count(item.Content.ValueName)) << item.Content.ValueName;
      out[item.Content.ValueName] = item.Content;
    }
    return out;
  }

  // Repairs every checked problem of the last scan, with a backup first.
  RepairPipeline& Repair() {
    pipeline_ = std::make_unique<RepairPipeline>(tm.machine(), state, driver_->contents(),
                                                 driver_->outcomes());
    pipeline_->Backup(true);
    core::NullProgress null;
    pipeline_->Repair(null);
    return *pipeline_;
  }
  std::vector<TRepairRec> Outcomes() {
    std::vector<TRepairRec> rows;
    for (const auto& row : driver_->outcomes()) rows.push_back(row.Content);
    return rows;
  }

  bool HasValue(core::RootKey root, const std::string& path, const std::string& name) {
    return ValueExists(root, path, name);
  }

  std::vector<std::string> excluded;

 private:
  std::unique_ptr<ScanDriver> driver_;
  std::unique_ptr<RepairPipeline> pipeline_;
};

}  // namespace corvane::regclean::test
