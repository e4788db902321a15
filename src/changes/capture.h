#pragma once

#include <optional>
#include <string>
#include <vector>

#include "changes/change_step.h"
#include "formats/reg_file.h"
#include "platform/registry.h"

namespace corvane::changes {

// What a .reg backup must hold so that importing it undoes the step: the
// whole subtree of a key to be deleted (keys in walk order, each with all its
// values), the one value to be deleted, or the value a set or restore
// overwrites ("name"=- when it is absent, [-key] for the topmost key a set
// would create). Nothing (and true) for steps that change no registry data
// or whose data is already gone; false with reason when some of it exists
// but cannot be read, and the step should then not be performed.
bool CollectRemovedData(platform::Registry& registry, const ChangeStep& step,
                        std::vector<formats::RegFileKey>& keys, std::string& reason);

// One registry value as it was before a change: its data, or its absence.
struct CapturedValue {
  core::RootKey root = core::RootKey::LocalMachine;
  std::string path;
  std::string value_name;
  std::optional<core::RawValue> value;  // nullopt: the value did not exist
  // When the key itself was missing: the deepest key above it that existed
  // ("" for the root), so an undo can take away what the change created.
  std::optional<std::string> existing_parent;

  friend bool operator==(const CapturedValue&, const CapturedValue&) = default;
};

// Captures the value a step sets, restores or deletes, before it does so.
// Steps that touch no single value capture nothing (and succeed). False with
// reason when the value exists but cannot be read.
bool CaptureValue(platform::Registry& registry, const ChangeStep& step,
                  std::vector<CapturedValue>& captures, std::string& reason);

// The step that puts a captured value back exactly: its data and type, or
// deleted again when it was absent (with the keys the change created).
ChangeStep RestoreStep(const CapturedValue& captured, std::string name = {});

// Restore steps for a run's captures, last change first, so a value changed
// twice ends as it was before the first change.
std::vector<ChangeStep> RestoreSteps(const std::vector<CapturedValue>& captures);

}  // namespace corvane::changes
