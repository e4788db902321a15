#include "regclean/scan_driver.h"

#include <memory>

#include "app/program_files.h"
#include "formats/ini_file.h"
#include "platform/ini_files.h"
#include "regclean/checks/file_cache.h"
#include "regclean/scan_result.h"
#include "regclean/sections.h"

namespace corvane::regclean {

ScanDriver::ScanDriver(platform::Machine& machine, core::ScanState& state,
                       std::vector<std::string> excluded_list, std::span<const SectionCheck> checks)
    : machine_(machine),
      state_(state),
      excluded_(std::move(excluded_list)),
      checks_(checks),
      non_fixed_drives_(app::CollectNonFixedDrives(machine.system, &state)) {
  selection_.fill(true);
}

std::string ScanDriver::ProgramFile(std::string_view name) {
  return app::BesideProgram(machine_.system, name);
}

bool ScanDriver::UseJob(std::string_view job_name) {
  if (!IsValidJobName(job_name)) {
    job_name_.clear();
    return false;
  }
  job_name_ = job_name;
  return true;
}

void ScanDriver::LoadSelection() {
  selection_ = LoadSectionSelection(machine_.files, ProgramFile(app::kScanSectionFile),
                                    job_name_.empty() ? kDefaultSelectionSection : job_name_);
}

void ScanDriver::SaveSelection() {
  if (!job_name_.empty() || !save_selection_) return;
  SaveSectionSelection(machine_.files, ProgramFile(app::kScanSectionFile), kDefaultSelectionSection,
                       selection_);
}

void ScanDriver::SetSelected(int number, bool selected) {
  if (number >= 1 && number <= kSectionCount)
    selection_[static_cast<size_t>(number - 1)] = selected;
}

void ScanDriver::SetAllSelected(bool selected) {
  selection_.fill(selected);
}

bool ScanDriver::AllSelected() const {
  for (bool s : selection_)
    if (!s) return false;
  return true;
}

bool ScanDriver::AnySelected() const {
  for (bool s : selection_)
    if (s) return true;
  return false;
}

bool ScanDriver::IsCheckBuilt(int number) const {
  const SectionCheck* check = FindCheck(checks_, number);
  return check && check->scan;
}

void ScanDriver::EnterOptionsStep() {
  step_ = ScanStep::kOptions;
  LoadSelection();
  marks_.fill(SectionMark::kNone);
}

void ScanDriver::ClearAll() {
  contents_.ClearAll();
  outcomes_.Clear();
  ignore_list_.Clear();
}

void ScanDriver::FinishOrBack() {
  if (state_.value != core::kScanning) state_.value = core::kIdle;
  ClearAll();
  EnterOptionsStep();
}

ScanOutcome ScanDriver::ScanNow(core::ProgressSink& progress, ScanObserver* observer) {
  if (!AnySelected()) return ScanOutcome::kNothingSelected;
  SaveSelection();
  ClearAll();
  step_ = ScanStep::kScanning;
  items_processed_ = 0;
  elapsed_seconds_ = 0;

  state_.value = core::kScanning;
  start_time_ = machine_.clock.Now();
  const uint64_t start_tick = machine_.clock.TickCountMs();
  recently_cleaned_ = IsRecentlyCleaned(
      platform::LoadIniFile(machine_.files, ProgramFile(app::kScanResultFile)), start_time_);

  RunSections(progress, observer);

  elapsed_seconds_ = static_cast<long long>((machine_.clock.TickCountMs() - start_tick) / 1000);
  state_.value = core::kIdle;

  if (contents_.TotalCount() > 0) {
    step_ = ScanStep::kResults;
    return ScanOutcome::kFaultsFound;
  }
  SetNothingFoundOutcome(outcomes_);
  step_ = ScanStep::kFinished;
  return ScanOutcome::kNothingFound;
}

void ScanDriver::RunSections(core::ProgressSink& sink, ScanObserver* observer) {
  ScanProgress progress(sink);
  marks_.fill(SectionMark::kNone);
  LoadIgnoreList(machine_.files, ProgramFile(app::kIgnoreListFile), ignore_list_);

  // Existence answers hold for the length of one scan, in every section.
  ScanShared shared;
  shared.file_cache = std::make_shared<CachedFileSystem>(machine_.files);
  const PathEnv paths = PathEnv::For(machine_, non_fixed_drives_, shared.file_cache.get());

  for (const SectionInfo& section : Sections()) {
    if (state_.value == core::kStopRequested) break;
    ProblemRecords& contents = contents_.Section(section.number);
    if (selected(section.number)) {
      marks_[static_cast<size_t>(section.number - 1)] = SectionMark::kScanning;
      if (observer) observer->SectionStarted(section.number);
      progress.Count(0);
      const SectionCheck* check = FindCheck(checks_, section.number);
      for (size_t pass = 0; check && check->scan && pass < section.calls.size(); ++pass) {
        if (state_.value == core::kStopRequested) break;
        const CheckCall& call = section.calls[pass];
        CheckContext ctx{machine_,
                         state_,
                         progress,
                         paths,
                         section.takes_ignore_list ? &ignore_list_.entries() : nullptr,
                         excluded_,
                         recently_cleaned_,
                         shared,
                         section.number,
                         section.caption,
                         call.root,
                         std::string(call.start_path),
                         static_cast<int>(pass),
                         contents};
        check->scan(ctx);
      }
    }
    const SectionMark mark = contents.Count() > 0 ? SectionMark::kFaults : SectionMark::kClean;
    marks_[static_cast<size_t>(section.number - 1)] = mark;
    if (observer) observer->SectionFinished(section.number, mark, contents.Count());
  }
  items_processed_ = progress.items_processed();

  WriteScanOutcome(machine_.files, ProgramFile(app::kScanResultFile), contents_, start_time_);
}

}  // namespace corvane::regclean
