#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/progress.h"
#include "optimizer/service_tweaks.h"
#include "platform/machine.h"

namespace corvane::optimizer {

inline constexpr size_t kTweakCount = 47;

// What one run changes: the 22 service boxes (checked: on, cleared: off)
// and the tweak boxes, by catalog row (index 0 is row 1).
struct OptimizeChoice {
  std::array<bool, kServiceCount> services{};
  std::array<bool, kTweakCount> tweaks{};
};

// The boxes a model checks on this Windows major version.
OptimizeChoice ModelChoice(int model, int windows_major);

struct FailedStep {
  std::string name;  // what it was about
  std::string text;  // why it failed
};

// What a run or a restore really did.
struct RunReport {
  std::string backup_file;  // the backup written (run) or read (restore); "" when none
  int steps = 0;            // changes tried
  std::vector<FailedStep> failed;
  bool ok() const { return failed.empty(); }
};

// The optimisation run: records each service's state in the backup, then
// switches the services (start type first, then start or stop; one whose
// state could not be recorded is left as it is), then walks
// the tweak catalog in order and, for each checked row, writes its backup
// section before it applies the row. A row whose section could not be
// written is not applied. No backup file is left when nothing was recorded.
// progress hears the name of each step before it is made.
RunReport Optimize(platform::Machine& machine, const OptimizeChoice& choice,
                   core::ProgressSink* progress = nullptr);

// Restores a backup file. A file whose sections carry the exact records
// gets back every value as it was (last change first); a section in the
// older form is restored as that form says, in the catalog's restore order,
// and a saved field that is not a number fails that row alone. Services come
// back to their recorded states; a file from before exact records (no
// section marked exact) sets all 22 to automatic start and starts them. A
// file that cannot be read or holds none of the optimizer's sections fails
// and nothing is changed; the file is written back only when records were used.
//
// The used records go only once the changes last: save_registry (a machine
// folder writing its registry back; a live registry keeps each change as it
// is made and needs none) runs first, and when it fails the file keeps every
// record and the report says so, so the run can be made again.
RunReport RestoreBackup(platform::Machine& machine, std::string_view file,
                        core::ProgressSink* progress = nullptr,
                        const std::function<platform::Status()>& save_registry = {});

// The message boxes' texts. The success texts appear only when every step
// succeeded.
std::string OptimizeMessage(const RunReport& report, bool fast);
std::string RestoreMessage(const RunReport& report);

// One change a choice would make, with the state now and after.
struct PlannedChange {
  std::string kind;  // "service" or "tweak"
  std::string name;  // the service, or the tweak's caption
  std::string item;  // the service's start type, or the value's key path and name
  std::string now;
  std::string then;
};
// Reads the machine; changes nothing.
std::vector<PlannedChange> PlanChoice(platform::Machine& machine, const OptimizeChoice& choice);

}  // namespace corvane::optimizer
