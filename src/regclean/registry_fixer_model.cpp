#include "regclean/registry_fixer_model.h"

#include "app/program_files.h"

namespace corvane::regclean {

RegistryFixerModel::RegistryFixerModel(ScanDriver& driver)
    : driver_(driver), list_(driver.contents()) {}

std::string RegistryFixerModel::IgnoreFile() {
  return app::BesideProgram(driver_.machine().system, app::kIgnoreListFile);
}

bool RegistryFixerModel::TabClick(FixerTab tab) {
  if (driver_.state().value == core::kScanning) return false;
  tab_ = tab;
  if (tab == FixerTab::kScan) {
    driver_.state().value = core::kIdle;
    EnterOptionsStep();
  } else if (tab == FixerTab::kExclude) {
    exclude_.Load(driver_.machine().files, IgnoreFile());
  }
  return true;
}

void RegistryFixerModel::EnterOptionsStep() {
  driver_.EnterOptionsStep();
  select_all_sections_ = driver_.AllSelected();
}

void RegistryFixerModel::PictureClick(int number, bool scan_timer_running) {
  if (scan_timer_running || number < 1 || number > kSectionCount) return;
  driver_.SetSelected(number, !driver_.selected(number));
}

void RegistryFixerModel::SelectAllClick() {
  switch (step()) {
    case ScanStep::kOptions:
      select_all_sections_ = !select_all_sections_;
      driver_.SetAllSelected(select_all_sections_);
      break;
    case ScanStep::kResults:
      list_.SelectAllClick();
      break;
    default:
      break;  // not shown on the other steps
  }
}

bool RegistryFixerModel::select_all() const {
  return step() == ScanStep::kOptions ? select_all_sections_ : list_.select_all();
}

SectionDisplay RegistryFixerModel::Section(int number) const {
  SectionDisplay d;
  if (step() == ScanStep::kOptions) {
    d.picture = driver_.selected(number) ? SectionPicture::kSelected : SectionPicture::kNotSelected;
    return d;
  }
  const int count = driver_.contents().Section(number).Count();
  switch (driver_.mark(number)) {
    case SectionMark::kNone:
      return d;
    case SectionMark::kScanning:
      d.picture = SectionPicture::kScanning;
      break;
    case SectionMark::kClean:
      d.picture = SectionPicture::kClean;
      break;
    case SectionMark::kFaults:
      d.picture = SectionPicture::kFaults;
      d.count_red = true;
      break;
  }
  // Only a scanned section's label got its "0" and its count.
  if (driver_.selected(number)) d.count_text = std::to_string(count);
  return d;
}

void RegistryFixerModel::ScanFinished(ScanOutcome outcome) {
  if (outcome == ScanOutcome::kNothingSelected) return;
  header_text_ = ElapsedTimeText(driver_.elapsed_seconds());
  list_.Build(false);
  warning_text_ = outcome == ScanOutcome::kFaultsFound
                      ? FaultsFoundText(driver_.contents().TotalCount())
                      : std::string();
}

int RegistryFixerModel::AddCheckedToIgnoreList() {
  const int written =
      regclean::AddCheckedToIgnoreList(driver_.machine().files, IgnoreFile(), driver_.contents());
  list_.Build(true);
  header_text_ = EntriesFoundText(driver_.contents().TotalCount());
  return written;
}

bool RegistryFixerModel::AddRowToIgnoreList(int row) {
  if (!list_.Problem(row)) return false;
  const TResultItem& r = list_.row(row);
  const bool written = AddProblemToIgnoreList(driver_.machine().files, IgnoreFile(),
                                              driver_.contents(), r.section, r.number);
  list_.Build(true);
  header_text_ = FaultsFoundText(driver_.contents().TotalCount());
  return written;
}

void RegistryFixerModel::FinishOrBack() {
  driver_.FinishOrBack();
  list_.Clear();
  select_all_sections_ = driver_.AllSelected();
}

}  // namespace corvane::regclean
