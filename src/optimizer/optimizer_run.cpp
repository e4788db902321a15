/*
 * Carries out an optimisation choice on a machine while writing an exact undo record for each
 * change, and builds the messages and the dry-run plan shown around it. Optimize makes one Runner,
 * which first records and sets every service in the version's table and then handles each checked
 * catalog row. Before any change, the Runner writes the prior state into a RunBackup's INI and
 * saves the whole file; if recording or saving fails, the steps are still passed to PerformChange
 * but marked refused with the reason. Values already recorded by an earlier row are kept in
 * recorded_, so only the first row to touch a value writes its Was record.
 */
#include "optimizer/optimizer_run.h"

#include <algorithm>
#include <set>

#include "changes/capture.h"
#include "changes/outcome_text.h"
#include "changes/perform_change.h"
#include "changes/reg_backup.h"
#include "core/text.h"
#include "optimizer/optimize_backup.h"
#include "optimizer/optimize_models.h"
#include "optimizer/tweak_steps.h"
#include "platform/ini_files.h"

namespace corvane::optimizer {
namespace {

using changes::ChangeOutcome;
using changes::ChangeResult;
using changes::ChangeStep;

// The backup file of one run: created by the first record written, saved
// whole before each change it covers.
class RunBackup {
 public:
  // The path is chosen at construction from the clock's file stamp, but nothing reaches disk until
  // the first Save.
  RunBackup(platform::Machine& machine) : machine_(machine) {
    folder_ = BackupFolder(machine.system);
    path_ = NewBackupPath(machine.files, folder_, machine.clock.Now().ToFileStamp());
  }
  formats::IniFile& ini() { return ini_; }
  // "" when the file now holds every record written so far, else why not.
  std::string Save() {
    // Each Save ensures the folder and rewrites the whole INI, so a later record never leaves
    // earlier ones out of the file.
    if (auto s = changes::EnsureFolder(machine_.files, folder_); !s.ok())
      return "the backup folder " + folder_ + " could not be created (" + changes::ErrorText(s) +
             ")";
    if (auto s = platform::SaveIniFile(machine_.files, path_, ini_); !s.ok())
      return "the backup " + path_ + " could not be written (" + changes::ErrorText(s) + ")";
    // written_ only ever turns true, so once one save has succeeded the path is reported even if a
    // later save fails.
    written_ = true;
    return {};
  }
  // Empty when no save succeeded, which tells OptimizeMessage there is nothing the Reset button
  // can restore.
  std::string written_path() const { return written_ ? path_ : std::string(); }

 private:
  platform::Machine& machine_;
  std::string folder_;
  std::string path_;
  formats::IniFile ini_;
  bool written_ = false;
};

class Runner {
 public:
  Runner(platform::Machine& machine, core::ProgressSink* progress)
      : machine_(machine),
        progress_(progress),
        backup_(machine),
        system_dir_(machine.system.SystemDirectory()) {}

  // Records every service's start type and run state first and saves once, then sets each service
  // on or off, so the file covers all services before any is switched.
  void Services(const OptimizeChoice& choice) {
    const auto table = ServiceTable(machine_.system.Version().major);
    // Why a service's steps are refused: its state could not be recorded.
    std::array<std::string, kServiceCount> unrecorded;
    // table is indexed like choice.services and unrecorded, so index i names the same service in
    // all three.
    for (size_t i = 0; i < table.size(); ++i) {
      uint32_t start = 0;
      platform::ServiceState state{};
      platform::Status read = machine_.services.QueryStartType(table[i].service, start);
      if (read.ok()) read = machine_.services.QueryState(table[i].service, state);
      // Any other read failure refuses just that service's steps with the reason below; the
      // remaining services still proceed.
      if (!read.ok()) {
        // One that is not installed has nothing to give back, and its steps find nothing.
        if (read.error != platform::kErrorServiceDoesNotExist)
          unrecorded[i] =
              "its state before the change could not be read (" + changes::ErrorText(read) + ")";
        continue;
      }
      // Any state but Stopped and StopPending is recorded as running.
      const bool running =
          state != platform::ServiceState::Stopped && state != platform::ServiceState::StopPending;
      // Stored as the start type number, a comma, then "running" or "stopped", which restore
      // parses back.
      backup_.ini().WriteString(kServiceSection, table[i].service,
                                std::to_string(start) + (running ? ",running" : ",stopped"));
    }
    std::string refused;
    // Saved only when at least one service was recorded; if none could be read, nothing is written
    // and refused stays empty.
    if (backup_.ini().SectionExists(kServiceSection)) refused = backup_.Save();
    // Dropping the section keeps later saves from writing service records whose changes were
    // refused.
    if (!refused.empty()) backup_.ini().EraseSection(kServiceSection);  // nothing is switched
    for (size_t i = 0; i < table.size(); ++i) {
      const bool on = choice.services[i];
      ChangeStep type = ServiceStartTypeStep(
          table[i].service, on ? platform::kServiceAutoStart : platform::kServiceDisabled);
      ChangeStep run = ServiceRunStep(table[i].service, on);
      // A failed save refuses every service with the same text; otherwise only services whose
      // state could not be read are refused.
      type.refused = run.refused = refused.empty() ? unrecorded[i] : refused;
      Perform(type);
      Perform(run);
    }
  }

  // Rows without a section have nowhere to keep a record and are not applied at all.
  void Tweak(const TweakRow& row) {
    if (row.section.empty()) return;
    formats::IniFile& ini = backup_.ini();
    std::vector<std::string> ids;  // the values this row is the first to record
    std::string refused;
    // Stops at the first action that cannot be recorded; the refusal then covers every action of
    // the row, so no part of it runs without its record.
    for (size_t k = 0; k < row.apply.size() && refused.empty(); ++k)
      refused = Record(row, row.apply[k], k + 1, ids);
    // F<n> fields keep the values the older restore form reads, next to the exact records; the
    // marker makes restore use the exact form.
    if (refused.empty()) {
      for (size_t f = 0; f < row.saved.size(); ++f)
        ini.WriteString(row.section, "F" + std::to_string(f + 1),
                        SavedFieldText(machine_.registry, row.saved[f]));
      ini.WriteString(row.section, kExactMarker, "exact");
      // Saved before any of this row's actions run, so its records are on disk before the first
      // change.
      refused = backup_.Save();
    }
    // ids join recorded_ only once saved, so a refused row's values can still be recorded by a
    // later row.
    if (refused.empty())
      recorded_.insert(ids.begin(), ids.end());
    else
      ini.EraseSection(row.section);  // a row not applied has nothing to give back
    for (const TweakAction& action : row.apply) {
      ChangeStep step = ActionStep(row, action, action.value.Raw(), system_dir_);
      if (!refused.empty()) step.refused = refused;
      Perform(step);
    }
  }

  RunReport Finish() {
    report_.backup_file = backup_.written_path();
    return std::move(report_);
  }

 private:
  // Writes Was<k> / Created<k> for the k-th change of the row and adds the
  // value to ids; "" or why the value could not be recorded.
  std::string Record(const TweakRow& row, const TweakAction& action, size_t k,
                     std::vector<std::string>& ids) {
    if (action.kind != ActionKind::Set && action.kind != ActionKind::OpenKey) return {};
    const KeyLocation where = Where(action.key);
    // The id is the lower-cased root name, path and value name, with a double backslash before the
    // value name so a value cannot collide with a subkey of the same name.
    const std::string id =
        core::LowerCase(std::string(core::RootKeyName(where.root)) + "\\" +
                        std::string(where.path) + "\\\\" + std::string(action.value_name));
    // A value an earlier row changed is given back by that row's record.
    if (action.kind == ActionKind::Set &&
        (recorded_.count(id) || std::find(ids.begin(), ids.end(), id) != ids.end()))
      return {};
    // Captured as if it set a value, so an OpenKey action also gets its existing_parent, which
    // becomes Created<k>.
    const ChangeStep probe = ActionStep(row, action, action.value.Raw(), system_dir_);
    ChangeStep as_set = probe;
    as_set.kind = changes::ChangeKind::SetValue;
    std::vector<changes::CapturedValue> captured;
    std::string reason;
    if (!changes::CaptureValue(machine_.registry, as_set, captured, reason) || captured.empty())
      return "the state before the change could not be read (" + reason + ")";
    const std::string n = std::to_string(k);
    // OpenKey writes no Was record; its only trace is Created<k>, which restore uses to take away
    // a key the change made.
    if (action.kind == ActionKind::Set) {
      backup_.ini().WriteString(row.section, "Was" + n, ValueRecord(captured[0].value));
      ids.push_back(id);
    }
    if (captured[0].existing_parent)
      backup_.ini().WriteString(row.section, "Created" + n, *captured[0].existing_parent);
    return {};
  }

  void Perform(const ChangeStep& step) {
    if (progress_) progress_->Current(step.name);
    const ChangeOutcome outcome = changes::PerformChange(machine_, step, progress_);
    // NotPresent counts neither as a step nor as a failure, so an absent service or key does not
    // lower the totals.
    if (outcome.result == ChangeResult::NotPresent) return;  // nothing there to change
    ++report_.steps;
    if (outcome.result == ChangeResult::Failed || outcome.result == ChangeResult::Refused)
      report_.failed.push_back({step.name, outcome.text});
  }

  platform::Machine& machine_;
  core::ProgressSink* progress_;
  RunBackup backup_;
  std::string system_dir_;
  RunReport report_;
  std::set<std::string> recorded_;
};

// Joins at most the first 10 failures, each on a new line starting with \r, and sums up the rest.
// Example: 13 failures show 10 lines and then "and 3 more".
std::string FailureList(const RunReport& report) {
  std::string text;
  constexpr size_t kShown = 10;
  for (size_t i = 0; i < report.failed.size() && i < kShown; ++i)
    text += "\r" + report.failed[i].name + ": " + report.failed[i].text;
  if (report.failed.size() > kShown)
    text += "\rand " + std::to_string(report.failed.size() - kShown) + " more";
  return text;
}

// Names the three start types the optimizer itself writes; any other value v shows as "start type
// v".
std::string StartTypeText(uint32_t start) {
  switch (start) {
    case platform::kServiceAutoStart:
      return "automatic";
    case platform::kServiceDemandStart:
      return "manual";
    case platform::kServiceDisabled:
      return "disabled";
    default:
      return "start type " + std::to_string(start);
  }
}

}  // namespace

// windows_major is passed to both presets; in TweakPreset it decides whether V rows are checked.
OptimizeChoice ModelChoice(int model, int windows_major) {
  OptimizeChoice choice;
  choice.services = ServicePreset(windows_major, model);
  choice.tweaks = TweakPreset(model, windows_major);
  return choice;
}

// Services always run before any tweak, and tweak rows follow TweakCatalog order.
RunReport Optimize(platform::Machine& machine, const OptimizeChoice& choice,
                   core::ProgressSink* progress) {
  Runner runner(machine, progress);
  runner.Services(choice);
  // row.row is 1-based, so catalog row 1 reads tweaks[0].
  for (const TweakRow& row : TweakCatalog())
    if (choice.tweaks[row.row - 1]) runner.Tweak(row);
  return runner.Finish();
}

std::string OptimizeMessage(const RunReport& report, bool fast) {
  if (report.ok()) {
    if (fast) return "System Optimizer runs successfully!";
    return "System optimization runs successfully. If you would like to\rrecover back to the "
           "previous system setup, please click the\rReset button to proceed.";
  }
  // Example: 2 failures among 30 counted steps give "2 of 30 steps failed:" then the list; the
  // Reset hint appears only when some backup save succeeded.
  return "System optimization is finished, but " + std::to_string(report.failed.size()) + " of " +
         std::to_string(report.steps) + " steps failed:" + FailureList(report) +
         (report.backup_file.empty() ? std::string()
                                     : "\r\rThe Reset button restores what was changed.");
}

std::string RestoreMessage(const RunReport& report) {
  if (report.ok()) return "Your system has successfully come back to the previous state!";
  return "Your system could not come back to the previous state completely: " +
         std::to_string(report.failed.size()) + " of " + std::to_string(report.steps) +
         " steps failed:" + FailureList(report);
}

// Describes each change Optimize would make without changing anything: every service in the table,
// then each action of each checked row, with the current state read live and the target state as
// text.
std::vector<PlannedChange> PlanChoice(platform::Machine& machine, const OptimizeChoice& choice) {
  std::vector<PlannedChange> plan;
  const auto table = ServiceTable(machine.system.Version().major);
  for (size_t i = 0; i < table.size(); ++i) {
    const bool on = choice.services[i];
    uint32_t start = 0;
    platform::ServiceState state{};
    const bool installed = machine.services.QueryStartType(table[i].service, start).ok();
    const bool known = installed && machine.services.QueryState(table[i].service, state).ok();
    // A service whose start type cannot be read counts as not installed, whatever the error; the
    // run state is added only when it could also be read.
    std::string now = installed ? StartTypeText(start) : "not installed";
    // Only Running shows as running; every other state shows as stopped.
    if (known) now += state == platform::ServiceState::Running ? ", running" : ", stopped";
    plan.push_back(
        {"service", std::string(table[i].service), std::string(table[i].caption), now,
         installed ? (on ? "automatic, running" : "disabled, stopped") : "not installed"});
  }
  for (const TweakRow& row : TweakCatalog()) {
    if (!choice.tweaks[row.row - 1]) continue;
    for (const TweakAction& action : row.apply) {
      PlannedChange change{"tweak", core::Trim(row.caption), {}, {}, {}};
      if (action.kind == ActionKind::Run) {
        change.item = std::string(action.command);
        change.now = "-";
        change.then = "run";
      } else {
        const KeyLocation where = Where(action.key);
        change.item = std::string(core::RootKeyName(where.root)) + "\\" + std::string(where.path);
        auto key = machine.registry.Open(where.root, where.path, platform::KeyAccess::Read);
        if (action.kind == ActionKind::OpenKey) {
          change.now = key ? "key exists" : "key absent";
          change.then = "key exists";
        } else {
          change.item += "\\" + std::string(action.value_name);
          change.now = ValueText(key ? key->Read(action.value_name) : std::nullopt);
          // With the key absent and action.create false, the set is shown as skipped rather than
          // as the new value.
          change.then =
              !key && !action.create ? "(skipped: key absent)" : ValueText(action.value.Raw());
        }
      }
      plan.push_back(std::move(change));
    }
  }
  return plan;
}

}  // namespace corvane::optimizer
