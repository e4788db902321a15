/*
 * Implements the CheckContext helpers that checks call to record findings, choose a file system
 * and share class lists across a scan, plus the helpers repair entries use to turn a record's full
 * KeyPath into a change step. Record screens a finding through the ignore list and the
 * recently-cleaned flag, then hands it to RecordAlways, which appends it. The user identifier and
 * the class lists are stored in the scan's ScanShared on first use, so later calls reuse them.
 */
#include "regclean/checks/check.h"

#include "regclean/checks/file_cache.h"

namespace corvane::regclean {

bool CheckContext::IsIgnored(std::string_view key_path, std::string_view value_name) const {
  return ignore_list && app::IsIgnored(*ignore_list, category, key_path, value_name);
}

ProblemRecord* CheckContext::Record(std::string_view key_path, std::string_view value_name) {
  if (IsIgnored(key_path, value_name) || recently_cleaned) return nullptr;
  return RecordAlways(key_path, value_name);
}

ProblemRecord* CheckContext::RecordAlways(std::string_view key_path, std::string_view value_name) {
  ProblemRecord& rec = contents.Items(contents.Add()).Content;
  rec.KeyPath = key_path;
  rec.ValueName = value_name;
  // The user's identifier is read from the system only for the first record of a scan and reused
  // for every later title.
  if (!shared.user_sid) shared.user_sid = machine.system.UserSid();
  rec.Title = "The Key: " + app::UserKnownKeyPath(rec.KeyPath, *shared.user_sid);
  // The running record count goes to the progress sink after every addition.
  progress.Count(static_cast<size_t>(contents.Count()));
  return &rec;
}

platform::FileSystem& CheckContext::files() {
  // Without a scan-wide cache, file questions go straight to the machine's file system.
  if (shared.file_cache) return *shared.file_cache;
  return machine.files;
}

const ScanShared& CheckContext::ClassLists() {
  if (!shared.class_lists_built) {
    // The flag is set before the read, so a classes root that fails to open is not retried for the
    // rest of the scan and the name list stays empty.
    shared.class_lists_built = true;
    if (auto key = machine.registry.OpenRead(core::RootKey::ClassesRoot, ""))
      shared.class_names = key->SubkeyNames();
    SplitClassNames(shared.class_names, shared.extensions);
  }
  return shared;
}

const SectionCheck* FindCheck(std::span<const SectionCheck> checks, int number) {
  for (const auto& c : checks)
    if (c.number == number) return &c;
  return nullptr;
}

std::optional<SplitKeyPath> SplitFullKeyPath(std::string_view full_key_path) {
  // Splits at the first backslash only: "HKEY_USERS\S-1-5-18\x" gives root name "HKEY_USERS" and
  // rest "S-1-5-18\x", while "HKEY_USERS" alone has no separator and gives an empty rest.
  const size_t sep = full_key_path.find('\\');
  const std::string_view root_name = full_key_path.substr(0, sep);
  auto root = core::RootKeyFromName(root_name);
  if (!root) return std::nullopt;
  const std::string_view rest =
      sep == std::string_view::npos ? std::string_view() : full_key_path.substr(sep + 1);
  return SplitKeyPath{*root, std::string(platform::TrimKeyPath(rest))};
}

ChangeStep DeleteKeyStep(std::string_view full_key_path, std::string name) {
  ChangeStep step;
  step.name = std::move(name);
  auto split = SplitFullKeyPath(full_key_path);
  if (!split) {
    step.refused = "the key path is not valid";
  } else if (split->path.empty()) {
    // Deleting a whole root is never what a problem means.
    step.refused = "a root key is never deleted";
  } else {
    step.kind = ChangeKind::DeleteKeyTree;
    step.root = split->root;
    step.path = std::move(split->path);
  }
  return step;
}

ChangeStep DeleteValueStep(std::string_view full_key_path, std::string_view value_name,
                           std::string name) {
  ChangeStep step;
  step.name = std::move(name);
  auto split = SplitFullKeyPath(full_key_path);
  // Unlike DeleteKeyStep, a bare root name is not refused here, so the step can name a value on a
  // root key itself.
  if (!split) {
    step.refused = "the key path is not valid";
    return step;
  }
  step.kind = ChangeKind::DeleteValue;
  step.root = split->root;
  step.path = std::move(split->path);
  // "default" maps to the empty name, which addresses the key's default value, as "" already does.
  step.value_name = value_name == "default" ? std::string() : std::string(value_name);
  return step;
}

}  // namespace corvane::regclean
