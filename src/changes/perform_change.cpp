#include "changes/perform_change.h"

#include "changes/catalog_rules.h"
#include "changes/file_wipe.h"
#include "changes/outcome_text.h"

namespace corvane::changes {
namespace {

using platform::Status;

struct Result {
  ChangeResult result = ChangeResult::Done;
  uint32_t error = 0;
  std::optional<uint32_t> exit_code;
};

Result Failed(const Status& status) {
  return {ChangeResult::Failed, status.error};
}

// A deletion of something already gone has nothing left to do.
Result Deleted(const Status& status) {
  if (status.ok()) return {};
  if (status.not_found()) return {ChangeResult::AlreadyDone};
  return Failed(status);
}

// A service call: one that is not installed is not present.
Result ServiceResult(const Status& status, uint32_t already_code) {
  if (status.ok()) return {};
  if (status.error == platform::kErrorServiceDoesNotExist) return {ChangeResult::NotPresent};
  if (status.error == already_code) return {ChangeResult::AlreadyDone};
  return Failed(status);
}

std::unique_ptr<platform::RegKey> OpenKey(platform::Registry& registry, const ChangeStep& step,
                                          bool create, Status& error) {
  return registry.Open(step.root, step.path, platform::KeyAccess::ReadWrite, create, step.view,
                       &error);
}

Result DeleteValue(platform::Registry& registry, const ChangeStep& step) {
  Status error;
  auto key = OpenKey(registry, step, false, error);
  if (!key) return Deleted(error.ok() ? Status::Error(platform::kErrorFileNotFound) : error);
  return Deleted(key->DeleteValue(step.value_name));
}

Result SetValue(platform::Registry& registry, const ChangeStep& step, bool create) {
  Status error;
  auto key = OpenKey(registry, step, create, error);
  if (!key) {
    if (!create && (error.ok() || error.not_found())) return {ChangeResult::NotPresent};
    return Failed(error.ok() ? Status::Error(platform::kErrorFileNotFound) : error);
  }
  const Status written = key->Write(step.value_name, *step.value);
  return written.ok() ? Result{} : Failed(written);
}

// Removes the keys from path up to (not including) created_below while they
// are empty: what a set created and its undo takes away again.
void RemoveCreatedKeys(platform::Registry& registry, const ChangeStep& step) {
  const std::string stop(platform::TrimKeyPath(step.created_below));
  std::string path(platform::TrimKeyPath(step.path));
  while (path.size() > stop.size()) {
    {
      auto key = registry.Open(step.root, path, platform::KeyAccess::Read, false, step.view);
      if (!key) break;
      const platform::KeyInfo info = key->Info();
      if (info.subkey_count != 0 || info.value_count != 0) break;
    }
    if (!registry.DeleteKeyTree(step.root, path, step.view).ok()) break;
    const size_t cut = path.rfind('\\');
    if (cut == std::string::npos) break;
    path.resize(cut);
  }
}

Result RestoreValue(platform::Registry& registry, const ChangeStep& step) {
  if (step.value) return SetValue(registry, step, true);
  Result r = DeleteValue(registry, step);
  if (r.result != ChangeResult::Failed && !step.created_below.empty())
    RemoveCreatedKeys(registry, step);
  return r;
}

// Waits in slices, so the caller's window answers between them, and ends a
// command that outlives its limit.
Result RunCommandWithin(platform::Processes& processes, const ChangeStep& step,
                        core::ProgressSink* progress) {
  constexpr uint32_t kSliceMs = 50;
  Status error;
  auto process = processes.Launch(step.command, step.show, &error);
  if (!process) return Failed(error.ok() ? Status::Error(platform::kErrorFileNotFound) : error);
  std::optional<uint32_t> exit_code;
  for (uint32_t waited = 0; !(exit_code = process->WaitForExit(kSliceMs));) {
    waited += kSliceMs;
    if (waited >= step.time_limit_ms) break;
    if (progress) progress->Current(step.name);
  }
  if (!exit_code) {
    process->Terminate();
    return Failed(Status::Error(platform::kErrorTimeout));
  }
  Result r;
  r.exit_code = exit_code;
  if (*exit_code != 0) r.result = ChangeResult::Failed;
  return r;
}

Result RunCommand(platform::Processes& processes, const ChangeStep& step,
                  core::ProgressSink* progress) {
  if (step.wait && step.time_limit_ms > 0) return RunCommandWithin(processes, step, progress);
  const platform::ProcessResult run = processes.Start(step.command, step.show, step.wait);
  if (!run.status.ok()) return Failed(run.status);
  Result r;
  r.exit_code = run.exit_code;
  if (step.wait && run.exit_code && *run.exit_code != 0) r.result = ChangeResult::Failed;
  return r;
}

Result Perform(platform::Machine& machine, const ChangeStep& step, core::ProgressSink* progress) {
  switch (step.kind) {
    case ChangeKind::None:
      return {};
    case ChangeKind::DeleteValue:
      return DeleteValue(machine.registry, step);
    case ChangeKind::DeleteKeyTree:
      return Deleted(machine.registry.DeleteKeyTree(step.root, step.path, step.view));
    case ChangeKind::SetValue:
      return SetValue(machine.registry, step, step.create_key);
    case ChangeKind::RestoreValue:
      return RestoreValue(machine.registry, step);
    case ChangeKind::CreateKey: {
      Status error;
      if (OpenKey(machine.registry, step, true, error)) return {};
      return Failed(error.ok() ? Status::Error(platform::kErrorFileNotFound) : error);
    }
    case ChangeKind::DeleteFile:
      return Deleted(machine.files.DeleteFile(step.file));
    case ChangeKind::RecycleFile:
      return Deleted(machine.files.DeleteToRecycleBin(step.file));
    case ChangeKind::WipeFile:
      return Deleted(step.wipe_plan.empty() ? WipeFile(machine, step.file, step.wipe_passes)
                                            : WipeFile(machine, step.file, step.wipe_plan));
    case ChangeKind::DeleteFolder:
      return Deleted(machine.files.DeleteTree(step.file));
    case ChangeKind::RemoveFolder:
      return Deleted(machine.files.RemoveDirectory(step.file));
    case ChangeKind::ServiceSetStart:
      return ServiceResult(machine.services.SetStartType(step.service, step.start_type), 0);
    case ChangeKind::ServiceStart:
      return ServiceResult(machine.services.Start(step.service),
                           platform::kErrorServiceAlreadyRunning);
    case ChangeKind::ServiceStop:
      return ServiceResult(machine.services.Stop(step.service), platform::kErrorServiceNotActive);
    case ChangeKind::RunCommand:
      return RunCommand(machine.processes, step, progress);
    case ChangeKind::RemoveCacheEntry:
      return Deleted(machine.url_cache.DeleteEntry(step.url));
    case ChangeKind::EmptyRecycleBin: {
      const Status emptied = machine.files.EmptyRecycleBin();
      return emptied.ok() ? Result{} : Failed(emptied);
    }
  }
  return Failed(Status::Error(platform::kErrorInvalidParameter));
}

}  // namespace

std::vector<ChangeOutcome> PerformBatch(platform::Machine& machine,
                                        std::span<const ChangeStep> steps) {
  std::vector<ChangeOutcome> out(steps.size());
  std::vector<size_t> recycled, removed;  // indexes of the steps done together
  std::vector<std::string> paths, urls;
  for (size_t i = 0; i < steps.size(); ++i) {
    const ChangeStep& step = steps[i];
    const bool together =
        step.kind == ChangeKind::RecycleFile || step.kind == ChangeKind::RemoveCacheEntry;
    if (!together || !step.refused.empty() || !UnsafeStepReason(step).empty()) {
      out[i] = PerformChange(machine, step);  // refuses it, or does its own kind
    } else if (step.kind == ChangeKind::RecycleFile) {
      recycled.push_back(i);
      paths.push_back(step.file);
    } else {
      removed.push_back(i);
      urls.push_back(step.url);
    }
  }
  auto fill = [&](const std::vector<size_t>& at, const std::vector<Status>& statuses) {
    for (size_t k = 0; k < at.size(); ++k) {
      const Result r = Deleted(
          k < statuses.size() ? statuses[k] : Status::Error(platform::kErrorInvalidParameter));
      ChangeOutcome& o = out[at[k]];
      o.result = r.result;
      o.error = r.error;
      o.text = OutcomeText(o.result, o.error, {}, std::nullopt);
    }
  };
  if (!paths.empty()) fill(recycled, machine.files.DeleteManyToRecycleBin(paths));
  if (!urls.empty()) fill(removed, machine.url_cache.DeleteEntries(urls));
  return out;
}

ChangeOutcome PerformChange(platform::Machine& machine, const ChangeStep& step,
                            core::ProgressSink* progress) {
  ChangeOutcome out;
  std::string refused = step.refused;
  if (refused.empty()) refused = UnsafeStepReason(step);
  if (!refused.empty()) {
    out.result = ChangeResult::Refused;
  } else {
    const Result r = Perform(machine, step, progress);
    out.result = r.result;
    out.error = r.error;
    out.exit_code = r.exit_code;
  }
  out.text = OutcomeText(out.result, out.error, refused, out.exit_code);
  return out;
}

}  // namespace corvane::changes
