#pragma once

#include <string>
#include <string_view>

#include "regclean/ignore_list.h"
#include "regclean/problem_list_model.h"
#include "regclean/scan_driver.h"

namespace corvane::regclean {

// The registry cleaner window's three pages.
enum class FixerTab { kScan = 0, kExclude = 1, kScheduled = 2 };

// What a section's picture on the scan page shows.
enum class SectionPicture {
  kSelected,     // step 0: "SelectedPIC1"
  kNotSelected,  // step 0: "SelectedPIC"
  kEmpty,        // not reached by the scan (yet)
  kScanning,     // the animated "FastScan"
  kClean,        // status picture 11
  kFaults,       // status picture 12
};

struct SectionDisplay {
  SectionPicture picture = SectionPicture::kEmpty;
  std::string count_text;  // the count label; empty at step 0 and for unscanned sections
  bool count_red = false;
};

// The registry cleaner window without its controls: which page and step it
// shows, the section pictures and counts, both meanings of "Select All", the
// problems list, the ignore-list actions and the Exclude page. The window maps
// its events to these calls and paints what they leave.
class RegistryFixerModel {
 public:
  explicit RegistryFixerModel(ScanDriver& driver);

  ScanDriver& driver() { return driver_; }
  ProblemListModel& list() { return list_; }
  const ProblemListModel& list() const { return list_; }
  ExcludePageModel& exclude() { return exclude_; }
  ScanStep step() const { return driver_.step(); }
  FixerTab tab() const { return tab_; }

  // Tabs do nothing while a scan runs (false). The Scan tab also ends a
  // cancelled repair's state (ScanState 0) and returns to step 0; the Exclude
  // tab reloads the ignore-list file.
  bool TabClick(FixerTab tab);

  // Step 0: the selection reloaded, "Select All" marked when every section is.
  void EnterOptionsStep();
  // A section picture toggles its section, except while the scan timer runs.
  void PictureClick(int number, bool scan_timer_running);
  // "Select All": the sections on the scan page, the problems on the Repair page.
  void SelectAllClick();
  bool select_all() const;
  SectionDisplay Section(int number) const;

  // After ScanNow: the list built closed and the texts of the result pages.
  void ScanFinished(ScanOutcome outcome);
  const std::string& warning_text() const { return warning_text_; }  // LabelWarningEx
  const std::string& header_text() const { return header_text_; }    // abExcludeMsg

  // "Add to ignore list" over the checked problems, and the link of one problem
  // row. Both rebuild the list open. False when the row is not a problem.
  int AddCheckedToIgnoreList();
  bool AddRowToIgnoreList(int row);

  // Repair does nothing without problems on the list.
  bool CanRepair() const { return !list_.empty(); }
  // The repair has ended (also when cancelled): the Finish page.
  void RepairFinished() { driver_.SetStep(ScanStep::kFinished); }
  // Finish and Back: everything emptied, step 0.
  void FinishOrBack();

  std::string IgnoreFile();

 private:
  ScanDriver& driver_;
  ProblemListModel list_;
  ExcludePageModel exclude_;
  FixerTab tab_ = FixerTab::kScan;
  bool select_all_sections_ = true;
  std::string warning_text_;
  std::string header_text_;
};

// The Finish list draws a status in red when it reports an error, else green.

}  // namespace corvane::regclean
