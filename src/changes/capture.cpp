#include "changes/capture.h"

#include "changes/outcome_text.h"

namespace corvane::changes {
namespace {

using platform::Status;

std::string KeyName(core::RootKey root, std::string_view path) {
  std::string name(core::RootKeyName(root));
  if (!path.empty()) name += "\\" + std::string(path);
  return name;
}

// Adds root\path and everything below it; false when part of it is unreadable.
bool CollectTree(platform::Registry& registry, core::RootKey root, const std::string& path,
                 platform::RegView view, platform::RegKey& key,
                 std::vector<formats::RegFileKey>& keys, std::string& reason) {
  formats::RegFileKey out;
  out.root = root;
  out.path = path;
  for (const auto& name : key.ValueNames()) {
    auto value = key.Read(name);
    if (!value) {
      // Listed a moment ago: it exists but does not read.
      if (!key.ValueExists(name)) continue;
      reason = "a value of " + KeyName(root, path) + " could not be read";
      return false;
    }
    out.values.push_back({name, false, std::move(*value)});
  }
  keys.push_back(std::move(out));

  bool ok = true;
  key.ForEachSubkey([&](std::string_view name) {
    const std::string child = platform::JoinKeyPath(path, name);
    Status error;
    auto sub = registry.Open(root, child, platform::KeyAccess::Read, false, view, &error);
    if (!sub) {
      if (error.not_found()) return true;
      reason = "the key " + KeyName(root, child) + " could not be read (" + ErrorText(error) + ")";
      ok = false;
      return false;
    }
    ok = CollectTree(registry, root, child, view, *sub, keys, reason);
    return ok;
  });
  return ok;
}

// The deepest existing key at or above path ("" is the root); nullopt when
// one on the way cannot be opened for another reason than its absence.
std::optional<std::string> DeepestExisting(platform::Registry& registry, core::RootKey root,
                                           std::string path, platform::RegView view,
                                           std::string& reason) {
  while (!path.empty()) {
    Status error;
    if (registry.Open(root, path, platform::KeyAccess::Read, false, view, &error)) return path;
    if (!error.not_found() && !error.ok()) {
      reason = "the key could not be read (" + ErrorText(error) + ")";
      return std::nullopt;
    }
    const size_t cut = path.rfind('\\');
    path.resize(cut == std::string::npos ? 0 : cut);
  }
  return path;
}

bool TouchesOneValue(ChangeKind kind) {
  return kind == ChangeKind::SetValue || kind == ChangeKind::RestoreValue ||
         kind == ChangeKind::DeleteValue;
}

}  // namespace

bool CaptureValue(platform::Registry& registry, const ChangeStep& step,
                  std::vector<CapturedValue>& captures, std::string& reason) {
  if (!step.refused.empty() || !TouchesOneValue(step.kind)) return true;
  CapturedValue c;
  c.root = step.root;
  c.path = std::string(platform::TrimKeyPath(step.path));
  c.value_name = step.value_name;
  Status error;
  auto key = registry.Open(step.root, c.path, platform::KeyAccess::Read, false, step.view, &error);
  if (!key) {
    if (!error.not_found() && !error.ok()) {
      reason = "the key could not be read (" + ErrorText(error) + ")";
      return false;
    }
    auto parent = DeepestExisting(registry, step.root, c.path, step.view, reason);
    if (!parent) return false;
    c.existing_parent = std::move(*parent);
  } else if (key->ValueExists(step.value_name)) {
    c.value = key->Read(step.value_name);
    if (!c.value) {
      reason = "the value could not be read";
      return false;
    }
  }
  captures.push_back(std::move(c));
  return true;
}

ChangeStep RestoreStep(const CapturedValue& captured, std::string name) {
  ChangeStep step{.kind = ChangeKind::RestoreValue,
                  .name = std::move(name),
                  .root = captured.root,
                  .path = captured.path,
                  .value_name = captured.value_name,
                  .value = captured.value};
  if (step.name.empty()) step.name = KeyName(captured.root, captured.path);
  // A key created directly below the root is taken away too ("\\" is the root).
  if (!captured.value && captured.existing_parent)
    step.created_below = captured.existing_parent->empty() ? "\\" : *captured.existing_parent;
  return step;
}

std::vector<ChangeStep> RestoreSteps(const std::vector<CapturedValue>& captures) {
  std::vector<ChangeStep> steps;
  for (auto it = captures.rbegin(); it != captures.rend(); ++it) steps.push_back(RestoreStep(*it));
  return steps;
}

bool CollectRemovedData(platform::Registry& registry, const ChangeStep& step,
                        std::vector<formats::RegFileKey>& keys, std::string& reason) {
  if (!step.refused.empty()) return true;
  switch (step.kind) {
    case ChangeKind::DeleteKeyTree:
    case ChangeKind::DeleteValue:
    case ChangeKind::SetValue:
    case ChangeKind::RestoreValue:
      break;
    default:
      return true;
  }

  Status error;
  auto key =
      registry.Open(step.root, step.path, platform::KeyAccess::Read, false, step.view, &error);
  if (!key) {
    if (!error.not_found()) {
      reason = "the key could not be read (" + ErrorText(error) + ")";
      return false;
    }
    const bool sets = step.kind == ChangeKind::SetValue || step.kind == ChangeKind::RestoreValue;
    if (!sets || !step.value) return true;  // nothing there to delete
    if (step.kind == ChangeKind::SetValue && !step.create_key) return true;  // nothing will change
    // The set creates the key: the backup takes away the topmost key it makes.
    auto parent = DeepestExisting(registry, step.root,
                                  std::string(platform::TrimKeyPath(step.path)), step.view, reason);
    if (!parent) return false;
    const std::string path(platform::TrimKeyPath(step.path));
    const size_t next = parent->empty() ? path.find('\\') : path.find('\\', parent->size() + 1);
    formats::RegFileKey out;
    out.root = step.root;
    out.path = path.substr(0, next);
    out.deleted = true;
    keys.push_back(std::move(out));
    return true;
  }
  if (step.kind == ChangeKind::DeleteKeyTree) {
    std::vector<formats::RegFileKey> tree;
    if (!CollectTree(registry, step.root, step.path, step.view, *key, tree, reason)) return false;
    for (auto& k : tree) keys.push_back(std::move(k));
    return true;
  }
  formats::RegFileKey out;
  out.root = step.root;
  out.path = step.path;
  if (!key->ValueExists(step.value_name)) {
    if (step.kind == ChangeKind::DeleteValue || !step.value) return true;  // nothing to delete
    // The set adds a value: the backup deletes it again.
    out.values.push_back({step.value_name, true, {}});
    keys.push_back(std::move(out));
    return true;
  }
  auto value = key->Read(step.value_name);
  if (!value) {
    reason = "the value could not be read";
    return false;
  }
  out.values.push_back({step.value_name, false, std::move(*value)});
  keys.push_back(std::move(out));
  return true;
}

}  // namespace corvane::changes
