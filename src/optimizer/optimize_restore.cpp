#include <algorithm>
#include <charconv>

#include "changes/capture.h"
#include "changes/outcome_text.h"
#include "changes/perform_change.h"
#include "core/text.h"
#include "optimizer/optimize_backup.h"
#include "optimizer/optimizer_run.h"
#include "optimizer/tweak_steps.h"
#include "platform/ini_files.h"

namespace corvane::optimizer {
namespace {

using changes::ChangeResult;
using changes::ChangeStep;

// Section names are matched exactly, as the backup writer spelt them.
bool HasSection(const formats::IniFile& ini, std::string_view section) {
  for (const std::string& name : ini.Sections())
    if (name == section) return !ini.Keys(section).empty();
  return false;
}

// Whether a backup file holds something the optimizer wrote: a section of a
// tweak or the services' records (a used one may hold no keys any more).
bool HasOptimizerSection(const formats::IniFile& ini) {
  for (const std::string& name : ini.Sections()) {
    if (name == kServiceSection) return true;
    for (const TweakRow& row : TweakCatalog())
      if (!row.section.empty() && name == row.section) return true;
  }
  return false;
}

// Whether a run that records exact undo wrote the file (an older one did not
// record the services).
bool HasExactSection(const formats::IniFile& ini) {
  for (const std::string& name : ini.Sections())
    if (ini.ValueExists(name, kExactMarker)) return true;
  return false;
}

// Whether text names the key path itself or a key above it, so a record
// can only take away keys the row's own change could have created.
bool IsAtOrAbove(std::string_view parent, std::string_view path) {
  if (parent.empty()) return true;
  if (parent.size() > path.size() || !core::SameText(parent, path.substr(0, parent.size())))
    return false;
  return parent.size() == path.size() || path[parent.size()] == '\\';
}

// Every service name of either table: a backup cannot reach other services.
bool IsOptimizerService(std::string_view name) {
  for (int major : {5, 6})
    for (const ServiceTweak& s : ServiceTable(major))
      if (core::SameText(s.service, name)) return true;
  return false;
}

class Restorer {
 public:
  Restorer(platform::Machine& machine, formats::IniFile& ini, core::ProgressSink* progress)
      : machine_(machine),
        ini_(ini),
        progress_(progress),
        system_dir_(machine.system.SystemDirectory()) {}

  // The older form: the row's restore column with its saved fields.
  void FieldRow(const TweakRow& row) {
    std::vector<ChangeStep> steps;
    for (const TweakAction& action : row.restore) {
      std::optional<core::RawValue> value;
      if (action.kind == ActionKind::Set) {
        value = action.value.Raw();
        if (action.field > 0) {
          const std::string field = "F" + std::to_string(action.field);
          const std::string text = ini_.ReadString(row.section, field);
          if (action.use == FieldUse::AsText) {
            value = core::RawValue::String(text);
          } else if (auto n = FieldNumber(text, action.use)) {
            value = core::RawValue::Dword(*n);
          } else {
            ++report_.steps;
            report_.failed.push_back(
                {core::Trim(row.caption),
                 "not restored: its saved field " + field + " (\"" + text + "\") is not a number"});
            return;
          }
        }
      }
      steps.push_back(ActionStep(row, action, std::move(value), system_dir_));
    }
    if (PerformAll(steps) && row.removes_fields)
      for (size_t f = 0; f < row.saved.size(); ++f)
        ini_.DeleteKey(row.section, "F" + std::to_string(f + 1));
  }

  // The exact form: every recorded value back, last change first.
  void ExactRow(const TweakRow& row) {
    const size_t failed_before = report_.failed.size();
    std::vector<ChangeStep> steps;
    for (size_t k = row.apply.size(); k > 0; --k) {
      const TweakAction& action = row.apply[k - 1];
      if (action.kind != ActionKind::Set && action.kind != ActionKind::OpenKey) continue;
      const std::string n = std::to_string(k);
      const KeyLocation where = Where(action.key);
      changes::CapturedValue was{where.root, std::string(where.path),
                                 std::string(action.value_name), std::nullopt, std::nullopt};
      if (ini_.ValueExists(row.section, "Created" + n)) {
        std::string parent = ini_.ReadString(row.section, "Created" + n);
        if (IsAtOrAbove(parent, was.path)) was.existing_parent = std::move(parent);
      }
      if (action.kind == ActionKind::Set) {
        if (!ini_.ValueExists(row.section, "Was" + n)) continue;  // an earlier row's value
        auto recorded = ParseValueRecord(ini_.ReadString(row.section, "Was" + n));
        if (!recorded) {
          ++report_.steps;
          report_.failed.push_back(
              {StepName(row, action), "not restored: its record Was" + n + " cannot be read"});
          continue;
        }
        was.value = std::move(*recorded);
      } else if (!was.existing_parent) {
        continue;  // the key was there before
      }
      steps.push_back(changes::RestoreStep(was, StepName(row, action)));
    }
    for (const TweakAction& action : row.restore)
      if (action.kind == ActionKind::Run)
        steps.push_back(ActionStep(row, action, std::nullopt, system_dir_));
    // Used records go; the marker stays, so the file still reads as this form.
    if (PerformAll(steps) && report_.failed.size() == failed_before)
      for (const std::string& key : ini_.Keys(row.section))
        if (key != kExactMarker) ini_.DeleteKey(row.section, key);
  }

  void Services() {
    if (HasSection(ini_, kServiceSection)) {
      for (const std::string& name : ini_.Keys(kServiceSection)) {
        const std::string text = ini_.ReadString(kServiceSection, name);
        const size_t comma = text.find(',');
        uint32_t start = 0;
        auto [end, ec] =
            std::from_chars(text.data(), text.data() + std::min(comma, text.size()), start);
        const std::string state = comma == std::string::npos ? "" : text.substr(comma + 1);
        if (!IsOptimizerService(name) || ec != std::errc() ||
            end != text.data() + std::min(comma, text.size()) ||
            start > platform::kServiceDisabled || (state != "running" && state != "stopped")) {
          ++report_.steps;
          report_.failed.push_back(
              {name, "not restored: its record \"" + text + "\" is not a service state"});
          continue;
        }
        PerformAll({ServiceStartTypeStep(name, start), ServiceRunStep(name, state == "running")});
      }
      return;
    }
    if (HasExactSection(ini_)) return;  // its run found no service to record
    // An older backup, which does not record services: every one back on, as
    // Windows ships them.
    for (const ServiceTweak& s : ServiceTable(machine_.system.Version().major))
      PerformAll({ServiceStartTypeStep(s.service, platform::kServiceAutoStart),
                  ServiceRunStep(s.service, true)});
  }

  RunReport Finish() { return std::move(report_); }

 private:
  // True when every step succeeded (or found nothing to do).
  bool PerformAll(const std::vector<ChangeStep>& steps) {
    bool all = true;
    for (const ChangeStep& step : steps) {
      if (progress_) progress_->Current(step.name);
      const auto outcome = changes::PerformChange(machine_, step, progress_);
      if (outcome.result == ChangeResult::NotPresent) continue;  // nothing there to change
      ++report_.steps;
      if (outcome.result == ChangeResult::Failed || outcome.result == ChangeResult::Refused) {
        report_.failed.push_back({step.name, outcome.text});
        all = false;
      }
    }
    return all;
  }

  platform::Machine& machine_;
  formats::IniFile& ini_;
  core::ProgressSink* progress_;
  std::string system_dir_;
  RunReport report_;
};

}  // namespace

RunReport RestoreBackup(platform::Machine& machine, std::string_view file,
                        core::ProgressSink* progress,
                        const std::function<platform::Status()>& save_registry) {
  auto refuse = [&](std::string why) {
    RunReport report;
    report.failed.push_back({std::string(file), std::move(why)});
    return report;
  };
  if (!machine.files.FileExists(file)) return refuse("the backup file does not exist");
  // A file that cannot be read, or holds nothing the optimizer wrote, must
  // not reset the services nor be written over.
  platform::Status read;
  const auto bytes = machine.files.ReadFile(file, platform::kReadLimitDefault, &read);
  if (!bytes)
    return refuse("the backup file could not be read: it " +
                  platform::ReadFailureText(read, platform::kReadLimitDefault) +
                  "; nothing was changed");
  formats::IniFile ini = formats::IniFile::Parse(*bytes);
  if (!HasOptimizerSection(ini))
    return refuse(
        "the file is no optimizer backup (it holds none of its sections); nothing was "
        "changed");
  const std::string text = ini.ToText();
  Restorer restorer(machine, ini, progress);
  std::vector<const TweakRow*> exact;
  for (int number : RestoreOrder()) {
    const TweakRow* row = TweakByNumber(number);
    if (!row || !HasSection(ini, row->section)) continue;
    if (!ini.ValueExists(row->section, kExactMarker))
      restorer.FieldRow(*row);
    else if (ini.Keys(row->section).size() > 1)  // the marker alone: restored already
      exact.push_back(row);
  }
  // Last applied first, so a value two rows changed ends as it was before both.
  std::sort(exact.begin(), exact.end(),
            [](const TweakRow* a, const TweakRow* b) { return a->row > b->row; });
  for (const TweakRow* row : exact) restorer.ExactRow(*row);
  restorer.Services();
  RunReport report = restorer.Finish();
  report.backup_file = std::string(file);
  if (ini.ToText() == text) return report;
  // The records are the only way back until the registry is saved.
  if (save_registry) {
    if (const platform::Status saved = save_registry(); !saved.ok()) {
      report.failed.push_back({std::string(file), "the registry could not be saved (" +
                                                      changes::ErrorText(saved) +
                                                      "); the backup keeps its records"});
      return report;
    }
  }
  if (auto s = platform::SaveIniFile(machine.files, file, ini); !s.ok())
    report.failed.push_back({std::string(file), "the used records could not be taken out of it"});
  return report;
}

}  // namespace corvane::optimizer
