/*
 * Turns the fix list into checkable rows and applies the checked ones to the registry. Load builds
 * one row per run of records sharing a Title, then appends the built-in rows that only describe a
 * problem. PlanRow turns a row's records into change steps. Repair plans every checked row, hands
 * all the steps together to PerformWithBackup and maps the per-step outcomes back to rows by
 * position. ErrorFixRun then turns those outcomes into the closing message.
 */
#include "utilities/error_fix.h"

#include "app/program_files.h"
#include "changes/backup_run.h"
#include "core/text.h"

namespace corvane::utilities {
namespace {

struct BuiltInError {
  std::string_view caption;
  std::string_view description;
};

// Problems the list describes without a fix of its own.
constexpr BuiltInError kBuiltInErrors[] = {
    {"\"Internal application error\" occurred in Windows Media Player",
     "\"Internal application error\" occurred in Windows Media Player"},
    {"1607:Unable to install InstallShield Scripting Runtime",
     "Received error message \"1607:Unable to install InstallShield Scripting runtime\" when "
     "tried to install software in Windows XP"},
    {"Unable to open new window by IE hyperlink",
     "It was unable to open new window in IE hyperlink. "},
    {"Unable to update Windows online", "The [Windows] issue of unable to update online."},
};

// The noun follows the count: Plural(1, "value", "values") gives "1 value" and Plural(3, ...)
// gives "3 values".
std::string Plural(size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

void ErrorFixModel::Load(ErrorListFile file) {
  records_ = std::move(file.records);
  malformed_lines_ = file.malformed_lines;
  rows_.clear();
  for (size_t i = 0; i < records_.size(); ++i) {
    // Only adjacent records with an equal Title share a row; the same Title appearing again after
    // a different one starts another row.
    if (i > 0 && records_[i].Title == records_[i - 1].Title) continue;
    rows_.push_back({records_[i].Title, records_[i].Description, true, false});
  }
  // Built-in rows are neither fixable nor checked, so if they are checked by hand, Repair reports
  // them as NothingToFix.
  for (const auto& e : kBuiltInErrors)
    rows_.push_back({std::string(e.caption), std::string(e.description), false, false});
}

std::string ErrorFixModel::Description(size_t row) const {
  if (row >= rows_.size()) return {};
  if (!rows_[row].fixable) return rows_[row].description;
  // For a fix row this is the first record in the file whose Title equals the caption exactly,
  // which may belong to an earlier run than the one that made the row.
  for (const auto& r : records_)
    if (r.Title == rows_[row].caption) return r.Description;
  return {};
}

void ErrorFixModel::SetChecked(size_t row, bool checked) {
  if (row < rows_.size()) rows_[row].checked = checked;
}

void ErrorFixModel::SelectAll(bool checked) {
  for (size_t i = 0; i < rows_.size(); ++i)
    rows_[i].checked = i < kBrowserReinstallRows ? false : checked;
}

bool ErrorFixModel::AnyChecked() const {
  for (const auto& row : rows_)
    if (row.checked) return true;
  return false;
}

bool ErrorFixModel::PlanRow(size_t row, std::vector<changes::ChangeStep>& steps, size_t& malformed,
                            std::string& reason) const {
  // Out-of-range and built-in rows plan nothing and count as success.
  if (row >= rows_.size() || !rows_[row].fixable) return true;
  const std::string title = core::Trim(rows_[row].caption);
  std::vector<changes::ChangeStep> planned;
  for (const auto& record : records_) {
    // Titles are compared after trimming and across the whole file, so every record with this
    // Title contributes, not only the run that formed the row.
    if (core::Trim(record.Title) != title) continue;
    const auto key = SplitErrorKeyPath(record.KeyPath);
    if (!key) continue;  // the parser lets none of these through
    // Values "A#1$1@0,B#x$2@1" gives a DWORD 1 set on A and a deletion of B; a spec that
    // ParseErrorSpec rejects adds one to malformed and is skipped.
    for (const std::string& text : SplitSpecs(record.Values)) {
      const auto spec = ParseErrorSpec(text);
      if (!spec) {
        ++malformed;
        continue;
      }
      changes::ChangeStep step{.name = record.KeyPath + "\\" + spec->name,
                               .root = key->root,
                               .path = key->path,
                               .value_name = spec->name};
      // Op 2 deletes, and its Data and Type are not used; Op 1 with Type 1 writes a string, and
      // with any other Type a DWORD.
      if (!spec->writes()) {
        step.kind = changes::ChangeKind::DeleteValue;
      } else if (!spec->integer()) {
        step.kind = changes::ChangeKind::SetValue;
        step.value = core::RawValue::String(spec->data);
      } else {
        const auto number = ParseSpecInteger(spec->data);
        if (!number) {
          reason = "the value \"" + spec->name + "\" of " + record.KeyPath +
                   " is to be a whole number, but the list gives \"" + spec->data + "\"";
          // Returning here, before anything is appended to steps, drops the whole row's plan,
          // including steps already built from earlier specs; malformed counts from those earlier
          // specs stay.
          return false;
        }
        step.kind = changes::ChangeKind::SetValue;
        step.value = core::RawValue::Dword(*number);
      }
      // Fixes only change keys that are there; a missing key is left alone.
      step.create_key = false;
      planned.push_back(std::move(step));
    }
  }
  // Steps reach the caller only once every spec of the row has been planned.
  steps.insert(steps.end(), planned.begin(), planned.end());
  return true;
}

ErrorFixRun ErrorFixModel::Repair(platform::Machine& machine) const {
  ErrorFixRun run;
  std::vector<std::vector<changes::ChangeStep>> plans(rows_.size());
  std::vector<changes::ChangeStep> all;
  std::vector<size_t> checked;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (!rows_[i].checked) continue;
    checked.push_back(i);
    // The result starts as Applied; only a planning failure or a failed step turns it into Failed.
    ErrorFixOutcome outcome{.title = rows_[i].caption};
    if (!rows_[i].fixable) {
      outcome.result = ErrorFixOutcome::Result::NothingToFix;
    } else if (!PlanRow(i, plans[i], run.malformed_specs, outcome.reason)) {
      outcome.result = ErrorFixOutcome::Result::Failed;
      plans[i].clear();
    }
    // The combined list follows the order of the checked rows, which the mapping below relies on.
    all.insert(all.end(), plans[i].begin(), plans[i].end());
    run.outcomes.push_back(std::move(outcome));
  }

  const changes::BackedUpRun done = changes::PerformWithBackup(
      machine, changes::RepairBackupOptions(changes::kErrorFixBackupPrefix), all);
  run.backup_file = done.backup.file;
  // On a failed backup the step outcomes are not read, and Message reports only the backup error.
  if (!done.backup_ok()) {
    run.backup_ok = false;
    run.backup_error = done.backup.error;
    return run;
  }

  // The outcomes come in the order of all: the checked rows' plans in turn.
  size_t at = 0;
  for (size_t k = 0; k < checked.size(); ++k) {
    ErrorFixOutcome& outcome = run.outcomes[k];
    // A row that failed its planning has no steps; a failed step still lets
    // the row's other steps count.
    for (const auto& step : plans[checked[k]]) {
      // Each planned step takes the next outcome: with rows A (2 steps) and C (1 step) checked,
      // outcomes 0 and 1 belong to A and outcome 2 to C.
      const changes::ChangeOutcome& step_outcome = done.outcomes[at++];
      // A value of a missing key counts as left alone, not as a failure, so a row whose keys are
      // all missing still ends Applied with applied 0.
      if (step_outcome.result == changes::ChangeResult::NotPresent) {
        ++outcome.not_present;
      } else if (step_outcome.succeeded()) {
        ++outcome.applied;
      } else {
        outcome.result = ErrorFixOutcome::Result::Failed;
        if (!outcome.reason.empty()) outcome.reason += "; ";
        outcome.reason += step.name + ": " + step_outcome.text;
      }
    }
  }
  return run;
}

bool ErrorFixRun::AllApplied() const {
  // A malformed spec in any row means not everything was applied.
  if (!backup_ok || malformed_specs > 0) return false;
  for (const auto& o : outcomes)
    if (o.result != ErrorFixOutcome::Result::Applied) return false;
  return true;
}

std::string ErrorFixRun::Message() const {
  if (!backup_ok)
    return "Nothing was changed: the backup of the registry keys to be repaired could not be "
           "written.\r" +
           backup_error;
  std::string applied, failed, described;
  for (const auto& o : outcomes) {
    switch (o.result) {
      case ErrorFixOutcome::Result::Applied:
        applied += "\r- " + o.title;
        if (o.not_present)
          applied += " (" + Plural(o.not_present, "value", "values") +
                     " left alone: the key is not on this PC)";
        break;
      case ErrorFixOutcome::Result::Failed:
        failed += "\r- " + o.title + ": " + o.reason;
        break;
      case ErrorFixOutcome::Result::NothingToFix:
        described += "\r- " + o.title;
        break;
    }
  }
  // Values skipped for their form were not written either: no success then.
  std::string text = failed.empty() && malformed_specs == 0 ? std::string(kErrorFixSuccess)
                                                            : "Not every error could be repaired.";
  if (!applied.empty()) text += "\r\rRepaired:" + applied;
  if (!failed.empty()) text += "\r\rNot repaired:" + failed;
  if (!described.empty())
    text += "\r\rThese describe a problem and have no fix to apply:" + described;
  // With one skipped spec this reads "1 value of the list is not in the form Name#Data$Op@Type and
  // was skipped."
  if (malformed_specs > 0)
    text += "\r\r" + Plural(malformed_specs, "value of the list is", "values of the list are") +
            " not in the form Name#Data$Op@Type and " + (malformed_specs == 1 ? "was" : "were") +
            " skipped.";
  if (!backup_file.empty()) text += "\r\rThe registry was backed up first to:\r" + backup_file;
  return text;
}

bool LoadErrorFixList(platform::Machine& machine, ErrorFixModel& model, std::string& error) {
  ErrorListFile file;
  if (!LoadErrorList(machine.files, app::BesideProgram(machine.system, kErrorListFile), file,
                     error)) {
    model.LoadFailed();
    return false;
  }
  model.Load(std::move(file));
  return true;
}

}  // namespace corvane::utilities
