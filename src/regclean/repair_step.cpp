#include "regclean/repair_step.h"

#include <functional>

namespace corvane::regclean {
namespace {

using platform::Status;

std::string OpenFailure(const Status& status) {
  return "the key could not be read (" + ErrorText(status) + ")";
}

// Adds root\path and everything below it; false when part of it is unreadable.
bool CollectTree(platform::Registry& registry, core::RootKey root, const std::string& path,
                 platform::RegKey& key, std::vector<formats::RegFileKey>& keys,
                 std::string& reason) {
  formats::RegFileKey out;
  out.root = root;
  out.path = path;
  for (const auto& name : key.ValueNames()) {
    auto value = key.Read(name);
    if (!value) {
      // Listed a moment ago: it exists but does not read.
      if (!key.ValueExists(name)) continue;
      reason = "a value of " + std::string(core::RootKeyName(root)) + "\\" + path +
               " could not be read";
      return false;
    }
    out.values.push_back({name, false, std::move(*value)});
  }
  keys.push_back(std::move(out));

  bool ok = true;
  key.ForEachSubkey([&](std::string_view name) {
    const std::string child = platform::JoinKeyPath(path, name);
    Status error;
    auto sub = registry.Open(root, child, platform::KeyAccess::Read, false,
                             platform::RegView::Default, &error);
    if (!sub) {
      if (error.not_found()) return true;
      reason = "the key " + std::string(core::RootKeyName(root)) + "\\" + child +
               " could not be read (" + ErrorText(error) + ")";
      ok = false;
      return false;
    }
    ok = CollectTree(registry, root, child, *sub, keys, reason);
    return ok;
  });
  return ok;
}

}  // namespace

std::vector<PlannedRepair> PlanRepairs(std::span<const SectionCheck> checks,
                                       const SectionContents& contents) {
  std::vector<PlannedRepair> plan;
  for (int number = 1; number <= kSectionCount; ++number) {
    const SectionCheck* check = FindCheck(checks, number);
    const TRegistryContents& section = contents.Section(number);
    for (int i = 0; i < section.Count(); ++i) {
      const TContent& rec = section.Items(i).Content;
      if (!rec.Selected) continue;
      PlannedRepair p;
      p.section = number;
      p.index = i;
      if (check && check->repair) {
        p.step = check->repair(rec);
      } else {
        p.step.name = rec.KeyPath;
        p.step.refused = "this section cannot be repaired yet";
      }
      plan.push_back(std::move(p));
    }
  }
  return plan;
}

bool CollectRemovedData(platform::Registry& registry, const RepairStep& step,
                        std::vector<formats::RegFileKey>& keys, std::string& reason) {
  if (!step.refused.empty()) return true;
  if (step.kind != RepairKind::DeleteKeyTree && step.kind != RepairKind::DeleteValue) return true;

  Status error;
  auto key = registry.Open(step.root, step.path, platform::KeyAccess::Read, false,
                           platform::RegView::Default, &error);
  if (!key) {
    if (error.not_found()) return true;
    reason = OpenFailure(error);
    return false;
  }
  if (step.kind == RepairKind::DeleteKeyTree) {
    std::vector<formats::RegFileKey> tree;
    if (!CollectTree(registry, step.root, step.path, *key, tree, reason)) return false;
    for (auto& k : tree) keys.push_back(std::move(k));
    return true;
  }
  if (!key->ValueExists(step.value_name)) return true;
  auto value = key->Read(step.value_name);
  if (!value) {
    reason = "the value could not be read";
    return false;
  }
  formats::RegFileKey out;
  out.root = step.root;
  out.path = step.path;
  out.values.push_back({step.value_name, false, std::move(*value)});
  keys.push_back(std::move(out));
  return true;
}

Status PerformRepairStep(platform::Machine& machine, const RepairStep& step) {
  switch (step.kind) {
    case RepairKind::None:
      return Status::Ok();
    case RepairKind::DeleteKeyTree:
      return machine.registry.DeleteKeyTree(step.root, step.path);
    case RepairKind::DeleteValue: {
      Status error;
      auto key = machine.registry.Open(step.root, step.path, platform::KeyAccess::ReadWrite, false,
                                       platform::RegView::Default, &error);
      if (!key) return error.ok() ? Status::Error(platform::kErrorFileNotFound) : error;
      return key->DeleteValue(step.value_name);
    }
    case RepairKind::DeleteFile:
      return machine.files.DeleteFile(step.file);
  }
  return Status::Error(platform::kErrorInvalidParameter);
}

std::string ErrorText(const Status& status) {
  switch (status.error) {
    case platform::kErrorAccessDenied:
      return "access denied";
    case platform::kErrorSharingViolation:
      return "the file is in use";
    case platform::kErrorDiskFull:
    case platform::kErrorHandleDiskFull:
      return "the disk is full";
    case platform::kErrorFileNotFound:
    case platform::kErrorPathNotFound:
      return "not found";
    default:
      return "Windows error " + std::to_string(status.error);
  }
}

std::string RepairStatusText(const Status& status) {
  if (status.ok() || status.not_found()) return kRepairedSuccessfully;
  return "Error: " + ErrorText(status);
}

}  // namespace corvane::regclean
