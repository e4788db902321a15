/*
 * Gathers the registry state that a list of change steps would overwrite and writes it as one .reg
 * backup. CollectFixBackup asks changes::CollectRemovedData about each step in order and merges
 * the keys it returns. WriteFixBackup turns the merged keys into bytes with regclean::RegFileBytes
 * and stores them with regclean::WriteBackupFile under the given prefix.
 */
#include "utilities/fix_backup.h"

#include "changes/capture.h"
#include "core/text.h"
#include "regclean/repair_backup.h"

namespace corvane::utilities {
namespace {

bool SameKey(const formats::RegFileKey& a, const formats::RegFileKey& b) {
  // A key entry marked deleted and one not marked are kept apart, even for the same root and path.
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

}  // namespace

bool CollectFixBackup(platform::Registry& registry, std::span<const changes::ChangeStep> steps,
                      std::vector<formats::RegFileKey>& keys, std::string& reason) {
  for (const auto& step : steps) {
    std::vector<formats::RegFileKey> collected;
    // The first step that cannot be collected stops the collection, with the step's name put
    // before the reason; keys may then hold only part of the result.
    if (!changes::CollectRemovedData(registry, step, collected, reason)) {
      reason = step.name + ": " + reason;
      return false;
    }
    for (auto& key : collected) Merge(keys, std::move(key));
  }
  return true;
}

FixBackupResult WriteFixBackup(platform::Machine& machine, std::string_view prefix,
                               std::span<const changes::ChangeStep> steps) {
  FixBackupResult result;
  std::vector<formats::RegFileKey> keys;
  if (!CollectFixBackup(machine.registry, steps, keys, result.error)) {
    result.ok = false;
    return result;
  }
  // When the steps touch nothing that exists, the result is ok and no file is written.
  if (keys.empty()) return result;

  std::vector<uint8_t> bytes;
  if (!regclean::RegFileBytes(machine.system, keys, bytes, result.error)) {
    result.ok = false;
    return result;
  }

  const auto written = regclean::WriteBackupFile(machine, prefix, bytes);
  result.ok = written.ok;
  result.file = written.file;
  result.error = written.error;
  return result;
}

}  // namespace corvane::utilities
