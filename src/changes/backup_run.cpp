#include "changes/backup_run.h"

#include <algorithm>

#include "changes/capture.h"
#include "changes/perform_change.h"
#include "core/text.h"

namespace corvane::changes {
namespace {

bool SameKey(const formats::RegFileKey& a, const formats::RegFileKey& b) {
  return a.root == b.root && a.deleted == b.deleted && core::SameText(a.path, b.path);
}

bool HasValue(const formats::RegFileKey& key, std::string_view name) {
  for (const auto& v : key.values)
    if (core::SameText(v.name, name)) return true;
  return false;
}

// Adds one collected key, merging it into an earlier entry of the same key:
// the earlier entry already holds a value's state before the run.
void Merge(std::vector<formats::RegFileKey>& keys, formats::RegFileKey&& key) {
  for (auto& earlier : keys) {
    if (!SameKey(earlier, key)) continue;
    for (auto& v : key.values)
      if (!HasValue(earlier, v.name)) earlier.values.push_back(std::move(v));
    return;
  }
  keys.push_back(std::move(key));
}

bool Batched(ChangeKind kind) {
  return kind == ChangeKind::RecycleFile || kind == ChangeKind::RemoveCacheEntry;
}

}  // namespace

bool BackedUpRun::all_succeeded() const {
  return backup.ok && std::all_of(outcomes.begin(), outcomes.end(),
                                  [](const ChangeOutcome& o) { return o.succeeded(); });
}

StepsBackup BackupSteps(platform::Machine& machine, const BackupOptions& options,
                        std::span<const ChangeStep> steps) {
  StepsBackup result;
  result.problems.resize(steps.size());
  if (!options.place) return result;
  result.folder =
      platform::IncludeTrailingBackslash(ProgramFolder(machine.system, options.place->folder));

  std::vector<formats::RegFileKey> keys;
  for (size_t i = 0; i < steps.size(); ++i) {
    const ChangeStep& step = steps[i];
    if (!step.refused.empty()) continue;
    std::vector<formats::RegFileKey> collected;
    std::string reason;
    const bool read = options.collect
                          ? options.collect(machine.registry, step, collected, reason)
                          : CollectRemovedData(machine.registry, step, collected, reason);
    if (read && options.unsaved == UnsavedStep::RefuseStep && formats::HasNulName(collected)) {
      // One name the file cannot carry would cost every other step its undo.
      reason = "a name with a NUL character cannot be written";
    } else if (read) {
      for (auto& key : collected) Merge(keys, std::move(key));
      continue;
    }
    if (options.unsaved == UnsavedStep::StopRun) {
      result.ok = false;
      result.error = step.name + ": " + reason;
      return result;
    }
    result.problems[i] = std::move(reason);
  }
  if (keys.empty()) return result;

  std::vector<uint8_t> bytes;
  if (!RegFileBytes(machine.system, keys, bytes, result.error)) {
    result.ok = false;
    return result;
  }
  const BackupFileResult written = WriteBackupFile(machine, *options.place, bytes);
  result.ok = written.ok;
  result.file = written.file;
  result.error = written.error;
  return result;
}

std::vector<ChangeOutcome> PerformSteps(platform::Machine& machine,
                                        std::span<const ChangeStep> steps,
                                        std::span<const std::string> problems,
                                        const OutcomeSink& on_outcome,
                                        core::ProgressSink* progress) {
  std::vector<ChangeOutcome> outcomes;
  outcomes.reserve(steps.size());
  auto problem = [&](size_t i) -> const std::string* {
    return i < problems.size() && !problems[i].empty() ? &problems[i] : nullptr;
  };
  for (size_t i = 0; i < steps.size();) {
    size_t end = i + 1;
    if (Batched(steps[i].kind) && !problem(i))
      while (end < steps.size() && steps[end].kind == steps[i].kind && !problem(end)) ++end;
    if (end - i > 1) {
      for (auto& outcome : PerformBatch(machine, steps.subspan(i, end - i)))
        outcomes.push_back(std::move(outcome));
    } else if (const std::string* why = problem(i)) {
      ChangeStep refused = steps[i];
      refused.refused = *why;
      outcomes.push_back(PerformChange(machine, refused, progress));
    } else {
      outcomes.push_back(PerformChange(machine, steps[i], progress));
    }
    if (on_outcome)
      for (size_t k = i; k < end; ++k) on_outcome(k, outcomes[k]);
    i = end;
  }
  return outcomes;
}

BackedUpRun PerformWithBackup(platform::Machine& machine, const BackupOptions& options,
                              std::span<const ChangeStep> steps, const OutcomeSink& on_outcome) {
  BackedUpRun run;
  run.backup = BackupSteps(machine, options, steps);
  if (!run.backup.ok) return run;
  run.outcomes = PerformSteps(machine, steps, run.backup.problems, on_outcome);
  return run;
}

}  // namespace corvane::changes
