#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/program_files.h"
#include "regclean/checks/section_checks.h"
#include "regclean/repair_pipeline.h"
#include "regclean/scan_driver.h"
#include "regclean/sections.h"
#include "regclean/test_machine.h"

namespace corvane::regclean::test {

// The fields of a problem record a check fills, comparable as a whole so a
// test states every record it expects, in order.
struct Rec {
  std::string KeyPath, KeyName, ValueName, ValueData, RepairAction, Title, Description;
  friend bool operator==(const Rec&, const Rec&) = default;
};

inline void PrintTo(const Rec& r, std::ostream* os) {
  *os << "\n{KeyPath=" << r.KeyPath << " | KeyName=" << r.KeyName << " | ValueName=" << r.ValueName
      << " | ValueData=" << r.ValueData << " | RepairAction=" << r.RepairAction
      << " | Title=" << r.Title << " | Description=" << r.Description << "}";
}

inline std::vector<Rec> Records(const ProblemRecords& contents) {
  std::vector<Rec> out;
  for (const auto& item : contents) {
    const ProblemRecord& c = item.Content;
    EXPECT_EQ(c.Selected, 1);
    out.push_back({c.KeyPath, c.KeyName, c.ValueName, c.ValueData,
                   std::string(app::RepairKindText(c.RepairAction)), c.Title, c.Description});
  }
  return out;
}

// Asks the scan to stop while the n-th item is processed, as Abort would.
class StopAfterTicks final : public core::ProgressSink {
 public:
  StopAfterTicks(core::ScanState& state, int n) : state_(state), n_(n) {}
  void Tick() override {
    if (--n_ == 0) state_.value = core::kStopRequested;
  }

 private:
  core::ScanState& state_;
  int n_;
};

// Asks the scan to stop when the progress panel reaches a given text.
class AbortAt final : public core::ProgressSink {
 public:
  AbortAt(core::ScanState& state, std::string text) : state_(state), text_(std::move(text)) {}
  void Current(std::string_view text) override {
    if (text == text_) state_.value = core::kStopRequested;
  }

 private:
  core::ScanState& state_;
  std::string text_;
};

// Sections scanned and repaired through the real driver and pipeline on a
// small simulated machine; single passes of a check can be run on their own.
class SectionFixture : public ::testing::Test {
 protected:
  // Scans the given sections only, with the excluded list as it stands.
  void ScanSections(std::initializer_list<int> sections, core::ProgressSink* sink = nullptr) {
    driver_ = std::make_unique<ScanDriver>(tm.machine(), state, excluded);
    driver_->set_save_selection(false);
    driver_->SetAllSelected(false);
    for (int n : sections) driver_->SetSelected(n, true);
    core::NullProgress null;
    driver_->ScanNow(sink ? *sink : null);
  }
  ScanDriver& driver() { return *driver_; }
  const ProblemRecords& Section(int number) { return driver_->contents().Section(number); }

  // Scans the section alone; its problems as found.
  std::vector<ProblemRecord> Problems(int section, core::ProgressSink* sink = nullptr) {
    ScanSections({section}, sink);
    std::vector<ProblemRecord> found;
    for (const auto& item : Section(section)) found.push_back(item.Content);
    return found;
  }
  // Scans the section alone; the fields of its records.
  std::vector<Rec> Scan(int section, core::ProgressSink* sink = nullptr) {
    ScanSections({section}, sink);
    return Records(Section(section));
  }
  // The section's records of the last scan by ValueName (each name expected once).
  std::map<std::string, ProblemRecord> ByValueName(int number) {
    std::map<std::string, ProblemRecord> out;
    for (const auto& item : Section(number)) {
      EXPECT_FALSE(out.count(item.Content.ValueName)) << item.Content.ValueName;
      out[item.Content.ValueName] = item.Content;
    }
    return out;
  }

  // Runs one call of the section's scan entry, as the driver would, with no
  // ignore list; its records.
  std::vector<Rec> RunPass(int section, int pass) {
    core::ScanState running{core::kScanning};
    core::NullProgress sink;
    ScanProgress progress(sink);
    const PathEnv paths = tm.Paths();
    const std::vector<std::string> no_exclusions;
    ScanShared shared;
    ProblemRecords contents;
    const SectionInfo& info = SectionByNumber(section);
    const CheckCall& call = info.calls[static_cast<size_t>(pass)];
    CheckContext ctx{tm.machine(), running,       progress,  paths,
                     nullptr,      no_exclusions, false,     shared,
                     section,      info.caption,  call.root, std::string(call.start_path),
                     pass,         contents};
    FindCheck(BuiltInChecks(), section)->scan(ctx);
    return Records(contents);
  }

  // Writes the ignore list: lines of "category|key path|value name".
  void IgnoreList(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    IgnoreLines(text);
  }
  // Replaces the ignore list file with this text as it stands.
  void IgnoreLines(const std::string& text) {
    tm.WriteText(app::BesideProgram(tm.machine().system, app::kIgnoreListFile), text);
  }

  // Marks the last repair as `hours_ago` hours old.
  void LastCleaned(double hours_ago) {
    const auto t = core::DateTime::FromSerial(tm.Now().ToSerial() - hours_ago / 24.0);
    tm.WriteText(app::BesideProgram(tm.machine().system, app::kScanResultFile),
                 "[Last Clean]\r\nLast Time=" + t.ToIsoText() + "\r\n");
  }

  // Repairs every checked problem of the last scan with a backup first; the
  // outcome rows as "Name => Status".
  std::vector<std::string> Repair() {
    pipeline_ = std::make_unique<RepairPipeline>(tm.machine(), state, driver_->contents(),
                                                 driver_->outcomes());
    backup = pipeline_->Backup(true);
    core::NullProgress null;
    pipeline_->Repair(null);
    std::vector<std::string> rows;
    for (const auto& row : driver_->outcomes())
      rows.push_back(row.Content.Name + " => " + row.Content.Status);
    return rows;
  }
  RepairPipeline& pipeline() { return *pipeline_; }
  std::vector<RepairRow> Outcomes() {
    std::vector<RepairRow> rows;
    for (const auto& row : driver_->outcomes()) rows.push_back(row.Content);
    return rows;
  }

  bool Exists(core::RootKey root, const std::string& path) {
    return tm.machine().registry.KeyExists(root, path);
  }
  bool ValueExists(core::RootKey root, const std::string& path, const std::string& name) {
    auto key = tm.machine().registry.OpenRead(root, path);
    return key && key->ValueExists(name);
  }

  TestMachine tm;
  core::ScanState state;
  std::vector<std::string> excluded;
  RepairBackupResult backup;  // of the last Repair

 private:
  std::unique_ptr<ScanDriver> driver_ = std::make_unique<ScanDriver>(tm.machine(), state, excluded);
  std::unique_ptr<RepairPipeline> pipeline_;
};

}  // namespace corvane::regclean::test
