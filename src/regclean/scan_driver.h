#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/progress.h"
#include "core/scan_state.h"
#include "platform/machine.h"
#include "regclean/checks/check.h"
#include "regclean/ignore_list.h"
#include "regclean/records.h"
#include "regclean/scan_steps.h"
#include "regclean/section_selection.h"

namespace corvane::regclean {

// How a section's picture is shown: not reached, being scanned, clean, faults.
enum class SectionMark { kNone, kScanning, kClean, kFaults };

// Hooks the window uses to redraw a section as the loop reaches it.
class ScanObserver {
 public:
  virtual ~ScanObserver() = default;
  virtual void SectionStarted(int /*number*/) {}
  virtual void SectionFinished(int /*number*/, SectionMark /*mark*/, int /*count*/) {}
};

enum class ScanOutcome {
  kNothingSelected,  // the warning is due; nothing was cleared
  kFaultsFound,      // the Repair page (step 2)
  kNothingFound,     // the Finish page with "Faults Found: 0" (step 3)
};

// The registry cleaner's scan: the section selection, the loop over the 17
// sections and the collections it fills. The window owns one and draws it.
class ScanDriver {
 public:
  ScanDriver(platform::Machine& machine, core::ScanState& state,
             std::vector<std::string> excluded_list,
             std::span<const SectionCheck> checks = BuiltInChecks());

  // Selection. A job name (from the command line) makes the selection come
  // from the job's section of the selection file, and it is never saved back.
  // Returns false, and keeps the plain selection, for a name not of the job form.
  bool UseJob(std::string_view job_name);
  const std::string& job_name() const { return job_name_; }
  void LoadSelection();
  void SaveSelection();
  // A scan saves the selection it ran with unless told not to (one-off runs).
  void set_save_selection(bool save) { save_selection_ = save; }
  bool selected(int number) const { return selection_[static_cast<size_t>(number - 1)]; }
  void SetSelected(int number, bool selected);
  void SetAllSelected(bool selected);
  bool AllSelected() const;
  bool AnySelected() const;
  const SectionSelection& selection() const { return selection_; }

  // Step 0: reload the selection and forget the last scan's display.
  void EnterOptionsStep();

  // Runs a scan of the selected sections (ScanState 1 while it runs). Abort
  // sets ScanState 2; the scan then ends with what it found so far.
  ScanOutcome ScanNow(core::ProgressSink& progress, ScanObserver* observer = nullptr);
  void Abort() { state_.value = core::kStopRequested; }

  // Finish and Back: back to step 0 with every list emptied.
  void FinishOrBack();
  void ClearAll();

  bool IsCheckBuilt(int number) const;
  SectionContents& contents() { return contents_; }
  const SectionContents& contents() const { return contents_; }
  RepairRows& outcomes() { return outcomes_; }
  TIgnoreContents& ignore_list() { return ignore_list_; }
  ScanStep step() const { return step_; }
  void SetStep(ScanStep step) { step_ = step; }
  SectionMark mark(int number) const { return marks_[static_cast<size_t>(number - 1)]; }
  uint64_t items_processed() const { return items_processed_; }
  long long elapsed_seconds() const { return elapsed_seconds_; }
  const core::DateTime& start_time() const { return start_time_; }
  bool recently_cleaned() const { return recently_cleaned_; }
  const std::vector<std::string>& non_fixed_drives() const { return non_fixed_drives_; }
  std::span<const SectionCheck> checks() const { return checks_; }
  platform::Machine& machine() { return machine_; }
  core::ScanState& state() { return state_; }

 private:
  void RunSections(core::ProgressSink& progress, ScanObserver* observer);
  std::string ProgramFile(std::string_view name);

  platform::Machine& machine_;
  core::ScanState& state_;
  std::vector<std::string> excluded_;
  std::span<const SectionCheck> checks_;
  std::vector<std::string> non_fixed_drives_;

  std::string job_name_;
  bool save_selection_ = true;
  SectionSelection selection_{};
  SectionContents contents_;
  RepairRows outcomes_;
  TIgnoreContents ignore_list_;
  std::array<SectionMark, kSectionCount> marks_{};
  ScanStep step_ = ScanStep::kOptions;
  uint64_t items_processed_ = 0;
  long long elapsed_seconds_ = 0;
  core::DateTime start_time_;
  bool recently_cleaned_ = false;
};

}  // namespace corvane::regclean
